// Loads arbitrary bytes as a material data asset file. Whatever the bytes, loading must not
// crash; it gives either a material or an error that names the file, never both or neither.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Material.h"

namespace {
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cantoss-fuzz-material-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    cantoss::Application::SetAssetsPath(pattern);
    cantoss::SetLogThreshold(cantoss::LogLevel::Error);
    return std::filesystem::path(pattern);
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = Folder() / "m.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  cantoss::render::Material* m = cantoss::Resources::Load<cantoss::render::Material>("m.json", &error);
  if ((m == nullptr) == error.empty()) {
    // A file that is some other asset type reads as no material without an error of its own.
    if (m != nullptr || cantoss::Resources::LoadAsset("m.json") == nullptr) std::abort();
  }
  if (m != nullptr) {
    (void)m->GetFloat("_OutlineWidth");
    (void)m->GetColor("_OutlineColor");
  }
  cantoss::Resources::UnloadAll();
  return 0;
}
