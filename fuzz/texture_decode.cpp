// Decodes arbitrary bytes as an image file into a texture. Whatever the bytes, Decode must
// not crash nor allocate past the texture size limit; a texture it makes must be whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss::render;
  static const bool quiet = [] {
    cantoss::SetLogThreshold(cantoss::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  std::string error;
  const TextureId t = Textures::Decode(data, size, error);
  if (t == kNoTexture) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto info = Textures::Info(t);
  const auto* pixels = Textures::Pixels(t);
  if (!info || pixels == nullptr || info->width < 1 || info->height < 1 || info->width > Textures::kMaxSize ||
      info->height > Textures::kMaxSize || pixels->size() != size_t(info->width) * size_t(info->height) * 4) {
    std::abort();
  }
  Textures::Destroy(t);
  return 0;
}
