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
// - When the file cannot take a write (a full disk, a read-only file or folder, a lock held
//   by another process) nothing is lost: the store reads what the file holds into memory,
//   serves every call from there, and keeps each change until the file takes it. Every later
//   Set tries again, and so does RetryWrites() (the game calls it at frame ends); the first
//   write that succeeds saves every change kept meanwhile, in one transaction. One error is
//   logged when writes stop and one line when they work again. UnsavedReason() says why
//   changes are not being saved, for the player to see.
// - Each Open that finds the file sound takes a copy of it ("<file>.backup", with SQLite's
//   online backup). A file that is damaged or not ours is never deleted or overwritten: it
//   is moved aside to "<file>.bad" (or "<file>.bad.2", ...; an earlier copy is never
//   overwritten), and the backup takes its place (or, without a usable backup, a fresh store
//   does). OpenReport() tells what happened, for the player to see.
// - With no file named at all (never opened, or closed) the store lives in memory only and
//   says so once.
// - Main thread by design; calls from other threads are serialised by a mutex and are safe.
//
// Cost on a desktop SSD (bench/settings_write.cpp): a Set is one small write transaction,
// tens of microseconds, no fsync; a Get or HasKey is one indexed lookup, about a microsecond.
// While the file refuses writes a Set costs one failing transaction (or, when the file could
// not even be opened, a reopen at most once a second) and a Get a map lookup. Open also
// takes the backup: a few pages copied and flushed, under a millisecond. Read values where
// they are needed rather than caching them: nothing else holds a copy.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cantoss::settings {

class Settings {
 public:
  // Opens, creating it if needed, the database file at path (its folder must exist) and
  // makes it the store; whatever store was in use before is closed or dropped. Returns an
  // empty string when the file takes writes, else the reason (also logged) why the store
  // keeps changes in memory for now (starting from what the file holds, where it can be
  // read). A damaged file is moved aside first and the backup restored (both logged); that
  // counts as success.
  static std::string Open(const std::string& path);
  // Open() on Application::persistentDataPath() + "/settings.db", creating the folder.
  static std::string OpenInDataFolder();
  // Reads the file at path into memory and never writes to it: for a second copy of the
  // game, whose changes must not overwrite the first one's. reason is what UnsavedReason()
  // says. Returns "" when the file was read (or is absent), else why it could not be.
  static std::string OpenReadOnly(const std::string& path, const std::string& reason);
  // Tries once more to save what is kept in memory (a later Set tries by itself). Returns
  // true when every change is in the file. Costs one transaction while the file refuses
  // writes (a reopen, a millisecond or so, when it could not be opened), nothing otherwise.
  static bool RetryWrites();
  // Saves what it can (one last try), then closes the database; later calls use an empty
  // in-memory store until the next Open.
  static void Close();
  // True while a database file takes every change as it is made.
  static bool IsOpen();
  // The file named by the last Open, or empty when none is.
  static std::string Path();
  // Why changes are not reaching the file right now, for the player to read; "" while
  // every change is saved.
  static std::string UnsavedReason();
  // What the last Open did to a damaged file ("" when it found the file sound or absent).
  static std::string OpenReport();
  // Changes waiting for the file to take them.
  static size_t UnsavedChangeCount();

  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  // NaN is stored as a NaN, not necessarily with the same payload bits.
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // One stored entry as it is held; monostate for a row of a kind this build does not read.
  struct Entry {
    std::string key;
    std::variant<std::monostate, int32_t, float, std::string> value;
  };
  // Every entry, by key (byte order): for the tool that lists and repairs the store.
  static std::vector<Entry> Entries();

  // True if the key holds a value of any type.
  static bool HasKey(std::string_view key);
  // Removing a missing key does nothing.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace cantoss::settings
