#pragma once
// The file store of one player record: a record type T derives from PlayerDataHandler<T>
// and gets a single live instance, loaded lazily from the data folder and written back only
// when asked. The codec for T is found by argument-dependent lookup:
//   SaveError DecodeSaveFile(std::span<const std::uint8_t> bytes, T& out);
//   SaveError EncodeSaveFile(const T& record, std::vector<std::uint8_t>& out);
// Main thread only: nothing here locks.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "economy/save/SaveError.h"
#include "economy/save/SaveFileIo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace cantoss {

template <typename T>
class PlayerDataHandler {
 public:
  // The live record; the first call loads it (Create()).
  static T& Instance();

  // Loads the record from FilePath(), or makes a fresh one when there is no file. A file that
  // cannot be read is never fatal and never lost: the session plays on the defaults, the
  // reason is logged, and the file stays untouched until the next SaveData(), which first
  // keeps a copy of it at FilePath() + ".bad" (".bad.2", ... when that is taken: no copy is
  // ever overwritten). Anything but a regular file at FilePath() (a symbolic link, a device)
  // counts as unreadable and is never replaced. Temporary files that a killed save left
  // beside the file are deleted first.
  static void Create();

  // Deletes the file and starts over on a fresh record (not written). A failed deletion is
  // logged and the reset goes on.
  static void Clear();

  // Writes the live record, whichever object this is called on. The file is replaced as a
  // whole (temporary file, flushed, renamed over the old one), so a crash or a full disk
  // mid-save leaves the previous save intact. The folder is created if missing. Errors are
  // logged and returned; the live record is kept either way.
  SaveError SaveData() const;

  // persistentDataPath() + "/gameData.sv", fixed by the first call.
  static const std::string& FilePath();

  // True while an unreadable file waits at FilePath() for the next SaveData() to replace it.
  static bool HasUnreadableFile() { return keepUnreadableFile; }

  // From now on SaveData() writes nothing and returns this reason (logged once): a second
  // copy of the game on the same data folder must not overwrite the first one's save. An
  // empty reason lets saves through again.
  static void RefuseSaves(std::string reason) {
    refusedBecause = std::move(reason);
    refusalLogged = false;
  }

  // Forgets the live record and FilePath(), so that the next use starts over in the current
  // data folder. Tests call it between cases; the game never does.
  static void Reset();

  bool operator==(const PlayerDataHandler&) const = default;

 protected:
  static std::unique_ptr<T> instance;

 private:
  static std::string filePath;
  static bool keepUnreadableFile;
  static std::string refusedBecause;
  static bool refusalLogged;
};

template <typename T>
std::string PlayerDataHandler<T>::refusedBecause;
template <typename T>
bool PlayerDataHandler<T>::refusalLogged = false;

template <typename T>
std::unique_ptr<T> PlayerDataHandler<T>::instance;
template <typename T>
std::string PlayerDataHandler<T>::filePath;
template <typename T>
bool PlayerDataHandler<T>::keepUnreadableFile = false;

template <typename T>
T& PlayerDataHandler<T>::Instance() {
  if (!instance) Create();
  return *instance;
}

template <typename T>
const std::string& PlayerDataHandler<T>::FilePath() {
  if (filePath.empty()) filePath = Application::persistentDataPath() + "/gameData.sv";
  return filePath;
}

template <typename T>
void PlayerDataHandler<T>::Create() {
  const std::string& path = FilePath();
  if (refusedBecause.empty()) RemoveStaleTemporaryFiles(path);
  FileBytes file = ReadFileBounded(path, kMaxSaveFileBytes, Links::Refuse);
  if (!file.exists) {
    instance = std::make_unique<T>();
    keepUnreadableFile = false;
    return;
  }
  auto loaded = std::make_unique<T>();
  SaveError error = file.error;  // names the path already
  if (!error) {
    if (SaveError decoded = DecodeSaveFile(std::span<const std::uint8_t>(file.bytes), *loaded)) {
      decoded.file = path;
      error = std::move(decoded);
    }
  }
  if (error) {
    Debug::LogWarning("Save file unreadable, playing on defaults; it is kept until the next save: " +
                      error.ToString());
    instance = std::make_unique<T>();
    keepUnreadableFile = true;
    return;
  }
  instance = std::move(loaded);
  keepUnreadableFile = false;
}

template <typename T>
void PlayerDataHandler<T>::Clear() {
  if (SaveError error = RemoveFile(FilePath())) {
    Debug::LogError("Could not delete the save file: " + error.ToString());
  } else {
    keepUnreadableFile = false;
  }
  instance = std::make_unique<T>();
}

template <typename T>
SaveError PlayerDataHandler<T>::SaveData() const {
  SaveError error;
  std::vector<std::uint8_t> bytes;
  const std::string& path = FilePath();
  if (!refusedBecause.empty()) {
    if (!refusalLogged) Debug::LogWarning("Not saving " + path + ": " + refusedBecause);
    refusalLogged = true;
    return SaveError("not saved: " + refusedBecause, path);
  }
  std::string keptAs;
  if (!instance) {
    error = SaveError("there is no live record to save yet", path);
  } else if (SaveError encoded = EncodeSaveFile(*instance, bytes)) {
    encoded.file = path;
    error = std::move(encoded);
  } else if (SaveError folder = CreateParentFolder(path)) {
    error = folder;
  } else if (keepUnreadableFile && FileExists(path)) {
    error = KeepNumberedCopy(path, keptAs);
  }
  if (!error) error = WriteFileAtomically(path, bytes);
  if (error) {
    Debug::LogError("Could not save: " + error.ToString());
    return error;
  }
  if (!keptAs.empty()) Debug::LogWarning("Kept the unreadable save file as " + keptAs);
  keepUnreadableFile = false;
  return {};
}

template <typename T>
void PlayerDataHandler<T>::Reset() {
  instance.reset();
  filePath.clear();
  keepUnreadableFile = false;
  refusedBecause.clear();
  refusalLogged = false;
}

}  // namespace cantoss
