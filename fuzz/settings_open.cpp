// Opens arbitrary bytes as the stored-settings file and uses the store. Whatever the bytes,
// Open must not crash, must leave a file it rejects as damaged byte for byte in "<file>.bad",
// and the store must work afterwards (on the file or in memory).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/Log.h"
#include "platform/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "cantoss-fuzz-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using cantoss::settings::Settings;
  // Every damaged input logs an error; stderr would only slow the run down.
  cantoss::SetLogThreshold(static_cast<cantoss::LogLevel>(static_cast<int>(cantoss::LogLevel::Error) + 1));
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove(entry.path(), ec);
  const fs::path path = Folder() / "settings.db";
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }

  Settings::Open(path.string());
  if (fs::exists(path.string() + ".bad") && ReadFile(path.string() + ".bad") != input) std::abort();
  Settings::HasKey("Money");
  Settings::GetInt("Money", 1000);
  Settings::GetFloat("volume");
  Settings::GetString("name");
  Settings::SetInt("Money", 1234);
  if (Settings::GetInt("Money") != 1234) std::abort();
  Settings::DeleteKey("name");
  Settings::Close();
  return 0;
}
