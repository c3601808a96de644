#pragma once
// The assets folder a data-file fuzz target loads from: a fresh temporary folder the program
// reads its assets from, headless, logging nothing below errors (every input is bad), and
// the file that each input is written to.
//
//   const auto& folder = fuzz_assets::LinkedFolder("minigames", "minigames.json");
//   fuzz_assets::Write(folder / "data" / "minigames.json", data, size);
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace fuzz_assets {

// An empty folder, made once per run of the target.
inline std::filesystem::path MakeFolder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("cantoss-fuzz-" + std::string(name) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  cantoss::Application::SetAssetsPath(pattern);
  cantoss::Application::SetHeadless(true);
  cantoss::SetLogThreshold(static_cast<cantoss::LogLevel>(static_cast<int>(cantoss::LogLevel::Error) + 1));
  return std::filesystem::path(pattern);
}

// A folder beside the real assets: their folders and data files linked in, except the data
// file `ownDataFile`, which the target writes itself (empty: every data file is linked).
inline const std::filesystem::path& LinkedFolder(const char* name, std::string_view ownDataFile = {}) {
  static const std::filesystem::path folder = [&] {
    const std::filesystem::path made = MakeFolder(name);
    const std::filesystem::path assets = std::filesystem::path(CANTOSS_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
      if (entry.path().filename() == "data") continue;
      std::filesystem::create_directory_symlink(entry.path(), made / entry.path().filename());
    }
    const std::filesystem::path ownData = made / "data";
    std::filesystem::create_directory(ownData);
    for (const auto& entry : std::filesystem::directory_iterator(assets / "data")) {
      if (!ownDataFile.empty() && entry.path().filename() == ownDataFile) continue;
      std::filesystem::create_symlink(entry.path(), ownData / entry.path().filename());
    }
    return made;
  }();
  return folder;
}

// The input as the whole content of `file`.
inline void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz_assets
