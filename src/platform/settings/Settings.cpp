/*
 * Keeps the game's settings in one process-wide store behind a mutex, backed by a database file
 * when one can be used. Calls go straight to the database while it works; when it fails, the
 * values are read back into memory and changes are collected until a later write succeeds. Set and
 * Delete calls, RetryWrites and Close make those attempts. The public functions take the lock and
 * the helpers rely on it, so a helper must not lock again.
 */
#include "platform/settings/Settings.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/settings/detail/SettingsDatabase.h"

namespace cantoss::settings {

namespace {

using detail::SettingChanges;
using detail::SettingMap;
using detail::SettingsDatabase;
using detail::SettingValue;
using Clock = std::chrono::steady_clock;

// A file that could not be opened is opened again at most this often from Set; a reopen
// reads and checks the file, which a burst of coin credits should not repeat every call.
constexpr std::chrono::milliseconds kReopenInterval{1000};

// While the file takes writes, the database is the only copy: every call goes to it. While
// it does not (inMemory), the map holds every value and `unsaved` what the file still lacks.
struct Store {
  // Not recursive: a function that holds it cannot call another public Settings function.
  std::mutex mutex;
  std::string path;  // named by the last Open; empty: no file at all
  std::unique_ptr<SettingsDatabase> database;
  // False only while database is set, which is why the direct paths use the pointer without
  // testing it.
  bool inMemory = true;
  SettingMap memory;
  SettingChanges unsaved;
  bool readOnly = false;  // OpenReadOnly: nothing is ever written
  std::string problem;    // why inMemory, for the player
  std::string openReport;
  // The memory-only episode without a file has been reported (one error, not one per call).
  bool memoryReported = false;
  Clock::time_point nextReopen{};
};

Store& S() {
  // Built on first use, so settings can be used before any Open; the store then starts in memory
  // with no path.
  static Store store;
  return store;
}

constexpr std::string_view kKept =
    "; changes are kept in memory and saved as soon as the file takes them again";

// The mutex is held by every function from here on.

void Reset(Store& s) {
  // Pending changes are dropped here too, so a caller that wants them saved must write them first,
  // as Close does.
  s.database.reset();
  s.path.clear();
  s.inMemory = true;
  s.memory.clear();
  s.unsaved = {};
  s.readOnly = false;
  s.problem.clear();
  s.openReport.clear();
  s.memoryReported = false;
  s.nextReopen = {};
}

void ReportNoFile(Store& s) {
  // Silent when a path is set, because the failure of that file is reported where it happens. The
  // flag lasts until the next Reset.
  if (!s.path.empty() || s.memoryReported) return;
  s.memoryReported = true;
  Debug::LogError(
      "Settings: no settings file is open (Settings::OpenInDataFolder() opens one); settings are kept in memory "
      "for this session and changes will not be saved");
}

// The open database just failed: carry on in memory with whatever it still gives back. The
// connection stays for the next try.
void StopWriting(Store& s, std::string_view doing) {
  // Both texts take the error before ReadAll runs, since that call can fail in turn.
  s.problem = "cannot " + std::string(doing) + " '" + s.path + "': " + s.database->lastError();
  std::string message = "Settings: failed to " + std::string(doing) + " '" + s.path + "': " +
                        s.database->lastError() + std::string(kKept);
  // Memory is rebuilt from the file, so a change that has just failed must be remembered after
  // this function, not before it.
  s.memory.clear();
  if (!s.database->ReadAll(s.memory)) message += " (not every stored value could be read back)";
  s.inMemory = true;
  Debug::LogError(message);
}

// One try at handing what memory holds to the file; true once the file has it all and takes
// calls directly again. `reopenNow` skips the pause between reopens.
bool TryWrite(Store& s, bool reopenNow) {
  if (!s.inMemory) return true;
  if (s.readOnly || s.path.empty()) return false;
  if (!s.database) {
    const Clock::time_point now = Clock::now();
    if (!reopenNow && now < s.nextReopen) return false;
    // Set before the attempt, so a failed open also starts the pause: after a try at 0 ms, a Set
    // at 400 ms returns early and one at 1000 ms tries again.
    s.nextReopen = now + kReopenInterval;
    std::error_code ec;
    // Asked before the open, which can create the file and so hide that it was missing.
    const bool fresh = !std::filesystem::exists(s.path, ec);
    SettingsDatabase::OpenResult result = SettingsDatabase::Open(s.path, SettingsDatabase::OpenMode::Retry);
    if (!result.database) {
      s.problem = result.error;
      return false;
    }
    s.database = std::move(result.database);
    // The file went away meanwhile: it gets everything, not just what changed.
    if (fresh) {
      for (const auto& [key, value] : s.memory) s.unsaved.keys.insert_or_assign(key, value);
    }
  }
  // On failure the connection and the pending changes both stay. The reopen pause applies only
  // without a connection, so the next Set tries this write again.
  if (!s.database->WriteChanges(s.unsaved)) {
    s.problem = "cannot save to '" + s.path + "': " + s.database->lastError();
    return false;
  }
  Debug::Log("Settings: saving to '" + s.path + "' again; the " + std::to_string(s.unsaved.count()) +
             " changes kept in memory are in the file now");
  // Cleared only after the write succeeded; from here on reads go to the database and a leftover
  // map would be stale.
  s.unsaved = {};
  s.memory.clear();
  s.inMemory = false;
  s.problem.clear();
  return true;
}

// Applies one change to memory and, if a file may take it later, to the pending changes. No value
// means the key is deleted.
void Remember(Store& s, std::string_view key, std::optional<SettingValue> value) {
  if (value) {
    s.memory.insert_or_assign(std::string(key), *value);
  } else if (auto it = s.memory.find(key); it != s.memory.end()) {
    s.memory.erase(it);
  }
  // Without a file to write there is nothing pending, so the unsaved count stays 0 in these modes.
  if (s.path.empty() || s.readOnly) return;
  // Only the last change to a key is kept: setting 5 and then 7 leaves one entry with 7. A
  // deletion is kept as an entry without a value, because the file may still hold the key.
  if (auto it = s.unsaved.keys.find(key); it != s.unsaved.keys.end()) {
    it->second = std::move(value);
  } else {
    s.unsaved.keys.emplace(std::string(key), std::move(value));
  }
}

void Put(std::string_view key, SettingValue value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.inMemory) {
    if (s.database->Write(key, value)) return;
    StopWriting(s, "save to");
    // Comes after StopWriting, which refills memory with the file's old value for this key.
    Remember(s, key, std::move(value));
    return;  // it has just failed: the next Set or RetryWrites tries again
  }
  ReportNoFile(s);
  // Remembered before the write attempt, so the new value is part of what TryWrite hands over and
  // survives if it fails.
  Remember(s, key, std::move(value));
  TryWrite(s, false);
}

// Looks in the database or in memory, whichever is current. A missing key and a value held as
// another type both give the default; a failed read switches to memory and is answered from there.
template <class T>
T Get(std::string_view key, T defaultValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.inMemory) {
    SettingValue value;
    switch (s.database->Read(key, value)) {
      case SettingsDatabase::Lookup::Found:
        if (auto* v = std::get_if<T>(&value)) return std::move(*v);
        return defaultValue;
      case SettingsDatabase::Lookup::Missing:
        return defaultValue;
      case SettingsDatabase::Lookup::Failed:
        // Memory now holds what could be read back, so the lookup carries on below.
        StopWriting(s, "read from");
        break;
    }
  } else {
    ReportNoFile(s);
  }
  auto it = s.memory.find(key);
  if (it == s.memory.end()) return defaultValue;
  if (const auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

}  // namespace

// Replaces whatever was open, dropping its pending changes. Returns an empty string when the file
// takes writes, even if it had to be restored or started afresh; OpenReport tells about that.
// Otherwise it returns the error and the store works from memory.
std::string Settings::Open(const std::string& path) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Reset(s);
  s.path = path;

  SettingsDatabase::OpenResult result = SettingsDatabase::Open(path);
  if (!result.setAside.empty()) {
    const std::string what = "Settings: '" + path + "' is damaged or not a settings file (" + result.damage +
                             "); moved it to '" + result.setAside + "'";
    if (!result.restoredFrom.empty()) {
      Debug::LogError(what + " and restored the settings saved at the start of an earlier session from '" +
                      result.restoredFrom + "'");
      s.openReport = "The settings file was damaged: progress was restored from the backup taken at an earlier start.";
    } else {
      Debug::LogError(what + " and started a fresh one (no usable backup), so stored settings are back to their "
                      "defaults");
      s.openReport = "The settings file was damaged and had no usable backup: progress starts over.";
    }
  }
  if (result.database) {
    s.database = std::move(result.database);
    s.inMemory = false;
    return {};
  }
  if (path.empty()) s.memoryReported = true;  // the error below says it already
  // Whatever could be read becomes the starting values. They are not marked as unsaved, since only
  // later changes need to reach the file.
  s.memory = std::move(result.readableValues);
  s.problem = result.error;
  // Counts as an attempt, so the first Set does not reopen the file straight away.
  s.nextReopen = Clock::now() + kReopenInterval;
  if (!result.restoredFrom.empty()) {
    s.openReport = "The settings file is damaged: playing on the backup taken at an earlier start.";
  }
  Debug::LogError("Settings: " + result.error +
                  (result.readable ? "; the stored settings were read" : "; settings start from their defaults") +
                  std::string(kKept));
  return result.error;
}

std::string Settings::OpenInDataFolder() {
  const std::string folder = Application::persistentDataPath();
  std::string error;
  if (folder.empty()) {
    error = "the data folder is not set";
  } else {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) error = "cannot create the data folder '" + folder + "': " + ec.message();
  }
  // Called before the lock is taken, because Open takes the same mutex.
  if (error.empty()) return Open(folder + "/settings.db");

  Store& s = S();
  std::lock_guard lock(s.mutex);
  // The path stays empty, so nothing is queued and no write is tried in this session.
  Reset(s);
  s.memoryReported = true;
  s.problem = error;
  Debug::LogError("Settings: " + error +
                  "; settings are kept in memory for this session and changes will not be saved");
  return error;
}

// Loads a snapshot into memory and never sets database, so reads come from memory and changes last
// only until the next Reset. A file that does not exist is no error: the settings start empty.
std::string Settings::OpenReadOnly(const std::string& path, const std::string& reason) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Reset(s);
  s.path = path;
  s.readOnly = true;
  s.problem = reason;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  std::string error;
  if (SettingsDatabase::ReadSnapshot(path, s.memory, error)) return {};
  Debug::LogError("Settings: " + error + "; settings start from their defaults and are not saved");
  return error;
}

// Skips the reopen pause. True means nothing waits to be written; it is false for a read-only
// store or one without a path.
bool Settings::RetryWrites() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return TryWrite(s, true);
}

void Settings::Close() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  // One last attempt, made only if something is pending; the log must come before Reset, which
  // clears the count, the path and the reason.
  if (s.inMemory && !s.readOnly && !s.path.empty() && !s.unsaved.empty() && !TryWrite(s, true)) {
    Debug::LogError("Settings: " + std::to_string(s.unsaved.count()) + " changes could not be saved to '" +
                    s.path + "' and are lost: " + s.problem);
  }
  Reset(s);
}

// True only while calls go to the database, so a read-only store counts as not open.
bool Settings::IsOpen() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return !s.inMemory;
}

std::string Settings::Path() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.path;
}

std::string Settings::UnsavedReason() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.inMemory) return {};
  // The general text covers a store that no Open call has touched; otherwise the recorded problem
  // is more exact.
  return s.path.empty() && s.problem.empty() ? "no settings file is open" : s.problem;
}

std::string Settings::OpenReport() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.openReport;
}

// Counts pending changes, not Set calls, as repeated changes to one key share an entry.
size_t Settings::UnsavedChangeCount() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.unsaved.count();
}

void Settings::SetInt(std::string_view key, int32_t value) { Put(key, value); }
int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }
void Settings::SetFloat(std::string_view key, float value) { Put(key, value); }
float Settings::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
// The text is copied into a string the store owns, so the caller's view need not outlive the call.
void Settings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, std::string(defaultValue));
}

std::vector<Settings::Entry> Settings::Entries() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  SettingMap all;
  if (!s.inMemory) {
    if (!s.database->ReadAll(all)) {
      StopWriting(s, "read from");
      // If the read fails partway, the partial result is replaced by what StopWriting could
      // recover.
      all = s.memory;
    }
  } else {
    all = s.memory;
  }
  std::vector<Entry> out;
  out.reserve(all.size());
  for (auto& [key, value] : all) {
    Entry e{key, {}};
    // Moves from the store's variant to the entry's own value type by assigning whichever
    // alternative is held.
    std::visit([&e](auto& v) { e.value = v; }, value);
    out.push_back(std::move(e));
  }
  return out;
}

// Tests for the key whatever type its value has, so it can be true where a Get of another type
// gives the default.
bool Settings::HasKey(std::string_view key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.inMemory) {
    switch (s.database->Contains(key)) {
      case SettingsDatabase::Lookup::Found: return true;
      case SettingsDatabase::Lookup::Missing: return false;
      case SettingsDatabase::Lookup::Failed: StopWriting(s, "read from"); break;
    }
  } else {
    ReportNoFile(s);
  }
  return s.memory.find(key) != s.memory.end();
}

void Settings::DeleteKey(std::string_view key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.inMemory) {
    if (s.database->Remove(key)) return;
    StopWriting(s, "delete from");
    // StopWriting may have read the key back, so it is removed from memory here and its deletion
    // is queued for the file.
    Remember(s, key, std::nullopt);
    return;
  }
  ReportNoFile(s);
  Remember(s, key, std::nullopt);
  TryWrite(s, false);
}

void Settings::DeleteAll() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.inMemory) {
    if (s.database->RemoveAll()) return;
    StopWriting(s, "clear");
  } else {
    ReportNoFile(s);
  }
  // Needed after a failure too, because StopWriting has just read the old values back into memory.
  s.memory.clear();
  if (s.path.empty() || s.readOnly) return;
  // Earlier pending changes no longer matter once everything is deleted. The flag puts the wipe
  // ahead of later changes: DeleteAll and then one Set leaves the flag and a single key.
  s.unsaved = {};
  s.unsaved.clearedFirst = true;
  TryWrite(s, false);
}

}  // namespace cantoss::settings
