#include "platform/settings/Settings.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/settings/detail/SettingsDatabase.h"

namespace cantoss {

namespace {

using detail::SettingMap;
using detail::SettingsDatabase;
using detail::SettingValue;

// Exactly one of: a database, or the in-memory map that stands in for one. The map is only
// a fallback, never a cache: while a database is open, every call goes to it.
struct Store {
  std::mutex mutex;
  std::unique_ptr<SettingsDatabase> database;
  SettingMap memory;
  // The in-memory episode has been reported (one error per episode, not one per call).
  bool memoryReported = false;
};

Store& S() {
  static Store store;
  return store;
}

constexpr std::string_view kNotSaved = "; settings are kept in memory for this session and changes will not be saved";

// The mutex is held by every function from here on.

void UseMemory(Store& s) {
  if (s.memoryReported) return;
  s.memoryReported = true;
  Debug::LogError(
      "Settings: no settings file is open (Settings::OpenInDataFolder() opens one); settings are kept in memory "
      "for this session and changes will not be saved");
}

// The open database just failed: carry on in memory with whatever it still gives back.
void FallBack(Store& s, std::string_view doing) {
  std::string message = "Settings: failed to " + std::string(doing) + " '" + s.database->path() + "': " +
                        s.database->lastError() + std::string(kNotSaved);
  s.memory.clear();
  if (!s.database->ReadAll(s.memory)) message += " (not every stored value could be read back)";
  s.database.reset();
  s.memoryReported = true;
  Debug::LogError(message);
}

void Put(std::string_view key, SettingValue value) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.database) {
    if (s.database->Write(key, value)) return;
    FallBack(s, "save to");
  } else {
    UseMemory(s);
  }
  if (auto it = s.memory.find(key); it != s.memory.end()) {
    it->second = std::move(value);
  } else {
    s.memory.emplace(std::string(key), std::move(value));
  }
}

template <class T>
T Get(std::string_view key, T defaultValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.database) {
    SettingValue value;
    switch (s.database->Read(key, value)) {
      case SettingsDatabase::Lookup::Found:
        if (auto* v = std::get_if<T>(&value)) return std::move(*v);
        return defaultValue;
      case SettingsDatabase::Lookup::Missing:
        return defaultValue;
      case SettingsDatabase::Lookup::Failed:
        FallBack(s, "read from");
        break;
    }
  } else {
    UseMemory(s);
  }
  auto it = s.memory.find(key);
  if (it == s.memory.end()) return defaultValue;
  if (const auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

}  // namespace

std::string Settings::Open(const std::string& path) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.database.reset();
  s.memory.clear();
  s.memoryReported = false;

  SettingsDatabase::OpenResult result = SettingsDatabase::Open(path);
  if (!result.setAside.empty()) {
    Debug::LogError("Settings: '" + path + "' is damaged or not a settings file (" + result.damage + "); moved it to '" +
                    result.setAside + "' and started a fresh one, so stored settings are back to their defaults");
  }
  if (result.database) {
    s.database = std::move(result.database);
    return {};
  }
  s.memory = std::move(result.readableValues);
  s.memoryReported = true;
  Debug::LogError("Settings: " + result.error + std::string(kNotSaved));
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
  if (error.empty()) return Open(folder + "/settings.db");

  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.database.reset();
  s.memory.clear();
  s.memoryReported = true;
  Debug::LogError("Settings: " + error + std::string(kNotSaved));
  return error;
}

void Settings::Close() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.database.reset();
  s.memory.clear();
  s.memoryReported = false;
}

bool Settings::IsOpen() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.database != nullptr;
}

std::string Settings::Path() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.database ? s.database->path() : std::string();
}

void Settings::SetInt(std::string_view key, int32_t value) { Put(key, value); }
int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }
void Settings::SetFloat(std::string_view key, float value) { Put(key, value); }
float Settings::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void Settings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, std::string(defaultValue));
}

bool Settings::HasKey(std::string_view key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.database) {
    switch (s.database->Contains(key)) {
      case SettingsDatabase::Lookup::Found: return true;
      case SettingsDatabase::Lookup::Missing: return false;
      case SettingsDatabase::Lookup::Failed: FallBack(s, "read from"); break;
    }
  } else {
    UseMemory(s);
  }
  return s.memory.find(key) != s.memory.end();
}

void Settings::DeleteKey(std::string_view key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.database) {
    if (s.database->Remove(key)) return;
    FallBack(s, "delete from");
  } else {
    UseMemory(s);
  }
  if (auto it = s.memory.find(key); it != s.memory.end()) s.memory.erase(it);
}

void Settings::DeleteAll() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.database) {
    if (s.database->RemoveAll()) return;
    FallBack(s, "clear");
  } else {
    UseMemory(s);
  }
  s.memory.clear();
}

}  // namespace cantoss
