// Loads arbitrary bytes as a sprite atlas data asset (over a small real texture) and cuts
// its sprites. Whatever the bytes, loading and building must not crash: the asset loads or
// the error names the file, and every sprite that is built lies inside its texture.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Window.h"
#include "platform/ui/SpriteAtlas.h"

namespace {
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cantoss-fuzz-atlas-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    cantoss::Application::SetAssetsPath(pattern);
    cantoss::SetLogThreshold(cantoss::LogLevel::Error);
    const std::vector<uint8_t> pixels(64 * 32 * 4, 200);
    if (!cantoss::render::WritePng(pattern + "/t.png", pixels, 64, 32).empty()) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = Folder() / "a.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  cantoss::ui::SpriteAtlas* atlas = cantoss::Resources::Load<cantoss::ui::SpriteAtlas>("a.json", &error);
  if (atlas != nullptr) {
    for (const auto& sprite : atlas->all()) {
      const cantoss::Rect& r = sprite->textureRect();
      if (r.x < 0 || r.y < 0 || r.xMax() > 64 || r.yMax() > 32 || r.width <= 0 || r.height <= 0) std::abort();
      if (atlas->GetSprite(sprite->name()) != sprite.get()) std::abort();
    }
  }
  cantoss::Resources::UnloadAll();
  return 0;
}
