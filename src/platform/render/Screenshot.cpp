#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Window.h"

#include <stb_image_write.h>

namespace cantoss::render {

namespace {

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write " + path + (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
}

}  // namespace

// stb's own file writer ignores what fwrite and fclose say, so a full disk gave a cut-off
// file and success. We encode in memory and do the writing ourselves, checking each step.
std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    return "no picture to write (" + std::to_string(width) + " x " + std::to_string(height) + ", " +
           std::to_string(rgba.size()) + " bytes)";
  }
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0 || png.empty()) {
    return "the picture could not be encoded as PNG";
  }
  std::error_code ec;
  // After a failed write only a file this call made is removed: the path may name a device.
  const bool existed = std::filesystem::exists(path, ec);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return CannotWrite(path, errno);
  errno = 0;
  const size_t written = std::fwrite(png.data(), 1, png.size(), file);
  int error = written == png.size() ? 0 : (errno != 0 ? errno : EIO);
  if (error == 0 && std::fflush(file) != 0) error = errno != 0 ? errno : EIO;
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error != 0) {
    if (!existed && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return CannotWrite(path, error);
  }
  return {};
}

}  // namespace cantoss::render
