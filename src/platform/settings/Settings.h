#pragma once
// Stored settings: the small persistent key-value store the game keeps its balance, upgrade
// levels, language and flags in. One store is open per process, behind this static facade.
//
// - Every Set is saved before it returns (one committed SQLite transaction), so a value that
//   was set survives the process being killed right after.
// - A key holds one typed value. Setting it again with another type replaces it; reading it
//   with a type other than the one it holds returns the default, as if it were absent
//   (HasKey still says true).
// - Keys and string values are byte strings of any length: UTF-8 by convention, but embedded
//   NUL bytes and invalid sequences are kept exactly as given.
// - When no database is open (never opened, closed, failed to open, or failed while in use)
//   the game keeps running on an in-memory store; one error is logged for each such episode,
//   naming the file, and nothing set meanwhile is saved. A database file that is damaged or
//   not ours is never deleted or overwritten: it is moved aside to "<file>.bad" (or
//   "<file>.bad.2", ...) and a fresh store is started in its place.
// - Main thread by design; calls from other threads are serialised by a mutex and are safe.
//
// Cost on a desktop SSD (bench/settings_write.cpp): a Set is one small write transaction,
// tens of microseconds, no fsync; a Get or HasKey is one indexed lookup, about a microsecond.
// Read values where they are needed rather than caching them: nothing else holds a copy.
#include <cstdint>
#include <string>
#include <string_view>

namespace cantoss {

class Settings {
 public:
  // Opens, creating it if needed, the database file at path (its folder must exist) and
  // makes it the store; whatever store was in use before is closed or dropped. Returns an
  // empty string when the file is in use, else the reason (also logged) why the game runs on
  // an empty in-memory store instead. A damaged file is moved aside first (and logged); the
  // fresh store that replaces it counts as success.
  static std::string Open(const std::string& path);
  // Open() on Application::persistentDataPath() + "/settings.db", creating the folder.
  static std::string OpenInDataFolder();
  // Closes the database; later calls use an empty in-memory store until the next Open.
  static void Close();
  // True while a database file backs the store.
  static bool IsOpen();
  // The file behind the store, or empty when none is open.
  static std::string Path();

  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  // NaN is stored as a NaN, not necessarily with the same payload bits.
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // True if the key holds a value of any type.
  static bool HasKey(std::string_view key);
  // Removing a missing key does nothing.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace cantoss
