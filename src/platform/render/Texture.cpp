#include "platform/render/Texture.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

// Decoding only PNG, JPEG, TGA and BMP, at most 8192 pixels a side (detail/StbLibraries.cpp).
#include <stb_image.h>

namespace cantoss::render::Textures {
namespace {

// A write into a texture whose texels are not made yet, kept to be applied after them.
struct PendingWrite {
  int x, y, width, height;
  std::vector<uint8_t> pixels;
};

struct Entry {
  TextureInfo info;
  std::vector<uint8_t> pixels;
  PixelSource source;  // set until the texels are made
  std::vector<PendingWrite> pending;
  size_t pendingBytes = 0;
};

struct Store {
  std::unordered_map<TextureId, Entry> textures;
  std::unordered_map<std::string, TextureId> byPath;
  TextureId next = 1;
};

// Never destroyed: fonts and atlases held in statics of other files give their textures back
// during exit, after a store of static lifetime could already be gone.
Store& store() {
  static Store* s = new Store();
  return *s;
}

size_t BytesPerTexel(TextureFormat f) { return f == TextureFormat::RGBA8 ? 4 : 1; }

std::string ResolvePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return Application::assetsPath() + "/" + path;
}

// stb trusts the lengths of PNG chunks and grows its buffer to whatever a chunk claims;
// refusing chunks that run past the end of the bytes keeps its allocations within a small
// multiple of the file's size.
bool CheckPngChunks(const uint8_t* bytes, size_t size, std::string& error) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return true;  // not a PNG
  size_t pos = 8;
  while (pos + 12 <= size) {
    const uint32_t length = (uint32_t(bytes[pos]) << 24) | (uint32_t(bytes[pos + 1]) << 16) |
                            (uint32_t(bytes[pos + 2]) << 8) | uint32_t(bytes[pos + 3]);
    if (length > size - pos - 12) {
      error = "PNG chunk at byte " + std::to_string(pos) + " claims " + std::to_string(length) +
              " bytes, more than the file holds";
      return false;
    }
    const bool end = std::memcmp(bytes + pos + 4, "IEND", 4) == 0;
    pos += 12 + length;
    if (end) return true;
  }
  error = "PNG ends before its IEND chunk";
  return false;
}

void Write(Entry& e, int x, int y, int width, int height, const uint8_t* pixels) {
  const size_t bpt = BytesPerTexel(e.info.format);
  const size_t rowBytes = size_t(width) * bpt;
  for (int row = 0; row < height; ++row) {
    std::memcpy(e.pixels.data() + (size_t(y + row) * size_t(e.info.width) + size_t(x)) * bpt,
                pixels + size_t(row) * rowBytes, rowBytes);
  }
}

size_t TexelBytes(const TextureInfo& info) {
  return size_t(info.width) * size_t(info.height) * BytesPerTexel(info.format);
}

// Makes a deferred texture's texels, once, then applies the writes made to it meanwhile.
void Materialize(TextureId id, Entry& e) {
  if (!e.source) return;
  PixelSource source = std::move(e.source);
  e.source = nullptr;
  e.pixels.assign(TexelBytes(e.info), 0);
  std::string error;
  if (source && !source(e.pixels, error)) {
    std::fill(e.pixels.begin(), e.pixels.end(), uint8_t(0));
    Debug::LogError("Texture " + std::to_string(id) + " has no pixels: " + error);
  }
  for (const PendingWrite& w : e.pending) Write(e, w.x, w.y, w.width, w.height, w.pixels.data());
  e.pending.clear();
  e.pending.shrink_to_fit();
  e.pendingBytes = 0;
}

// A source that leaves the texels zero: a texture created empty holds no memory for them
// until they are wanted (a glyph page headless never is).
bool Zeros(std::vector<uint8_t>&, std::string&) { return true; }

bool SizeAllowed(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
    Debug::LogError("Texture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " texels not created: each side must be 1.." + std::to_string(kMaxSize));
    return false;
  }
  return true;
}

}  // namespace

TextureId CreateDeferred(int width, int height, TextureFormat format, PixelSource source, bool smooth) {
  if (!SizeAllowed(width, height)) return kNoTexture;
  Entry e;
  e.info = {width, height, format, smooth, 0};
  e.source = std::move(source);
  Store& s = store();
  const TextureId id = s.next++;
  s.textures.emplace(id, std::move(e));
  return id;
}

TextureId Create(int width, int height, TextureFormat format, const uint8_t* pixels, bool smooth) {
  if (!SizeAllowed(width, height)) return kNoTexture;
  if (pixels == nullptr) return CreateDeferred(width, height, format, &Zeros, smooth);
  Entry e;
  e.info = {width, height, format, smooth, 0};
  const size_t bytes = size_t(width) * size_t(height) * BytesPerTexel(format);
  e.pixels.assign(pixels, pixels + bytes);
  Store& s = store();
  const TextureId id = s.next++;
  s.textures.emplace(id, std::move(e));
  return id;
}

TextureId Create(int width, int height, TextureFormat format, const std::vector<uint8_t>& pixels,
                 bool smooth) {
  if (!pixels.empty() && width > 0 && height > 0 &&
      pixels.size() != size_t(width) * size_t(height) * BytesPerTexel(format)) {
    Debug::LogError("Texture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " texels not created: " + std::to_string(pixels.size()) +
                    " bytes of pixels given, " +
                    std::to_string(size_t(width) * size_t(height) * BytesPerTexel(format)) +
                    " expected");
    return kNoTexture;
  }
  return Create(width, height, format, pixels.empty() ? nullptr : pixels.data(), smooth);
}

bool Update(TextureId texture, int x, int y, int width, int height, const uint8_t* pixels) {
  auto it = store().textures.find(texture);
  if (it == store().textures.end() || pixels == nullptr) return false;
  Entry& e = it->second;
  if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > e.info.width ||
      y + height > e.info.height) {
    return false;
  }
  const size_t bytes = size_t(width) * size_t(height) * BytesPerTexel(e.info.format);
  // Writes into texels not made yet wait for them, as long as they hold less than the
  // texels would (a glyph page refilled again and again headless makes them after all).
  if (e.source && e.pendingBytes + bytes <= TexelBytes(e.info)) {
    e.pending.push_back({x, y, width, height, std::vector<uint8_t>(pixels, pixels + bytes)});
    e.pendingBytes += bytes;
  } else {
    Materialize(texture, e);
    Write(e, x, y, width, height, pixels);
  }
  ++e.info.revision;
  return true;
}

void Destroy(TextureId texture) {
  Store& s = store();
  if (s.textures.erase(texture) == 0) return;
  for (auto it = s.byPath.begin(); it != s.byPath.end(); ++it) {
    if (it->second == texture) {
      s.byPath.erase(it);
      break;
    }
  }
}

namespace {

// The checks Decode makes before it decodes, and the image's size from its header.
bool Inspect(const uint8_t* bytes, size_t size, int& width, int& height, std::string& error) {
  static_assert(kMaxSize == 8192, "STBI_MAX_DIMENSIONS follows kMaxSize");
  if (bytes == nullptr || size == 0 || size > size_t(INT32_MAX)) {
    error = "no image data";
    return false;
  }
  if (!CheckPngChunks(bytes, size, error)) return false;
  int channels = 0;
  if (stbi_info_from_memory(bytes, int(size), &width, &height, &channels) == 0) {
    error = std::string("not an image stb can read (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
    error = "image of " + std::to_string(width) + " x " + std::to_string(height) + " texels is too large";
    return false;
  }
  return true;
}

}  // namespace

TextureId Decode(const uint8_t* bytes, size_t size, std::string& error, bool smooth) {
  static_assert(kMaxSize == 8192, "STBI_MAX_DIMENSIONS follows kMaxSize");
  if (bytes == nullptr || size == 0 || size > size_t(INT32_MAX)) {
    error = "no image data";
    return kNoTexture;
  }
  if (!CheckPngChunks(bytes, size, error)) return kNoTexture;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
  if (data == nullptr) {
    error = std::string("not an image stb can read (") + stbi_failure_reason() + ")";
    return kNoTexture;
  }
  const TextureId id = Create(w, h, TextureFormat::RGBA8, data, smooth);
  stbi_image_free(data);
  if (id == kNoTexture) error = "image of " + std::to_string(w) + " x " + std::to_string(h) + " texels is too large";
  return id;
}

TextureId Load(const std::string& path) {
  Store& s = store();
  if (auto it = s.byPath.find(path); it != s.byPath.end()) return it->second;
  const std::string file = ResolvePath(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError("Texture \"" + path + "\" not loaded: cannot read " + file);
    return kNoTexture;
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                      std::istreambuf_iterator<char>());
  std::string error;
  int w = 0, h = 0;
  if (!Inspect(bytes->data(), bytes->size(), w, h, error)) {
    Debug::LogError("Texture \"" + path + "\" not loaded from " + file + ": " + error);
    return kNoTexture;
  }
  // The file's bytes are kept until the first draw decodes them; an atlas's pixels are many
  // times its compressed size, and headless never needs them.
  const TextureId id = CreateDeferred(
      w, h, TextureFormat::RGBA8,
      [bytes, file](std::vector<uint8_t>& pixels, std::string& why) {
        int dw = 0, dh = 0, channels = 0;
        stbi_uc* data = stbi_load_from_memory(bytes->data(), int(bytes->size()), &dw, &dh, &channels, 4);
        if (data == nullptr) {
          why = file + " could not be decoded (" + stbi_failure_reason() + ")";
          return false;
        }
        const bool same = size_t(dw) * size_t(dh) * 4 == pixels.size();
        if (same) std::memcpy(pixels.data(), data, pixels.size());
        stbi_image_free(data);
        if (!same) why = file + " decoded to another size than its header says";
        return same;
      },
      true);
  if (id == kNoTexture) return kNoTexture;
  s.byPath.emplace(path, id);
  return id;
}

std::optional<TextureInfo> Info(TextureId texture) {
  auto it = store().textures.find(texture);
  if (it == store().textures.end()) return std::nullopt;
  return it->second.info;
}

const std::vector<uint8_t>* Pixels(TextureId texture) {
  auto it = store().textures.find(texture);
  if (it == store().textures.end()) return nullptr;
  Materialize(texture, it->second);
  return &it->second.pixels;
}

}  // namespace cantoss::render::Textures
