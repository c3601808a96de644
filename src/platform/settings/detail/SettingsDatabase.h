#pragma once
// The SQLite file behind Settings: one connection, its cached statements, and the checks
// made when a file is opened. Settings serialises every call; this class is not locked.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace cantoss::detail {

// monostate: a row whose kind or stored form this build does not read (written by hand or by
// a later version); it counts for HasKey and reads as the default for every type.
using SettingValue = std::variant<std::monostate, int32_t, float, std::string>;
using SettingMap = std::map<std::string, SettingValue, std::less<>>;

// Changes the file has not taken yet, in the order that matters: a clear first, then each
// key's last value (nullopt: deleted).
struct SettingChanges {
  bool clearedFirst = false;
  std::map<std::string, std::optional<SettingValue>, std::less<>> keys;
  bool empty() const { return !clearedFirst && keys.empty(); }
  // Changes to write: each key, and a clearing of everything counts as one.
  size_t count() const { return keys.size() + (clearedFirst ? 1 : 0); }
};

class SettingsDatabase {
 public:
  struct OpenResult {
    std::unique_ptr<SettingsDatabase> database;  // null when the file cannot be used
    std::string error;                           // why database is null, naming the file
    // Set when a damaged or foreign file was found and moved aside before a fresh start.
    std::string damage;    // what was wrong with it
    std::string setAside;  // where it went
    // Set when the damaged file was replaced by a copy of its backup.
    std::string restoredFrom;
    // What could be read from a file that cannot be written (read-only file or folder,
    // locked by another process): a snapshot of its last committed state. Open(Start) only.
    SettingMap readableValues;
    bool readable = false;  // readableValues holds the file's content
  };
  enum class OpenMode {
    // At start: a damaged file is set aside and the backup restored; a sound file is backed up.
    Start,
    // Trying again mid-session: the file is only opened (never moved, never restored), and a
    // lock held by someone else fails at once instead of stalling the frame.
    Retry,
  };
  static OpenResult Open(const std::string& path, OpenMode mode = OpenMode::Start);
  // The file beside path that Open(Start) keeps a copy of the settings in.
  static std::string BackupPath(const std::string& path);

  // The last committed state of the file at path, read without writing anything beside it
  // and without waiting for its locks (a copy of the file and its journal is opened in the
  // temporary folder). false, with error set, when it cannot be read.
  static bool ReadSnapshot(const std::string& path, SettingMap& out, std::string& error);

  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  enum class Lookup { Found, Missing, Failed };

  // Each write is its own committed transaction. false after a failure; lastError() says why.
  bool Write(std::string_view key, const SettingValue& value);
  Lookup Read(std::string_view key, SettingValue& value);
  Lookup Contains(std::string_view key);
  bool Remove(std::string_view key);
  bool RemoveAll();
  // All of them in one transaction: either the file takes every change or none.
  bool WriteChanges(const SettingChanges& changes);
  // Every row into out (rows read before a failure are kept). false after a failure.
  bool ReadAll(SettingMap& out);
  // Copies the whole store with SQLite's online backup to target (replaced only once the
  // copy is whole). false, with error set, on failure.
  bool BackUpTo(const std::string& target, std::string& error);

  const std::string& path() const { return _path; }
  const std::string& lastError() const { return _lastError; }

 private:
  SettingsDatabase(sqlite3* db, std::string path);
  bool Prepare();
  bool Fail(int rc);

  sqlite3* _db = nullptr;
  std::string _path;
  std::string _lastError;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _contains = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace cantoss::detail
