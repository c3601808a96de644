#pragma once
// The SQLite file behind Settings: one connection, its cached statements, and the checks
// made when a file is opened. Settings serialises every call; this class is not locked.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

class SettingsDatabase {
 public:
  struct OpenResult {
    std::unique_ptr<SettingsDatabase> database;  // null when the file cannot be used
    std::string error;                           // why database is null, naming the file
    // Set when a damaged or foreign file was found and moved aside before a fresh start.
    std::string damage;    // what was wrong with it
    std::string setAside;  // where it went
    // What could be read from a file that opened but cannot be written (read-only).
    SettingMap readableValues;
  };
  static OpenResult Open(const std::string& path);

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
  // Every row into out (rows read before a failure are kept). false after a failure.
  bool ReadAll(SettingMap& out);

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
