#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/Window.h"

#include <stb_image_write.h>

namespace cantoss::render {

std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    return "no picture to write (" + std::to_string(width) + " x " + std::to_string(height) + ", " +
           std::to_string(rgba.size()) + " bytes)";
  }
  errno = 0;
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    return "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
  }
  return {};
}

}  // namespace cantoss::render
