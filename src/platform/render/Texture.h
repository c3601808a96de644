#pragma once
// Textures shared by the 2D canvas, materials and world text. The store is process-wide and
// keeps a CPU copy of every texture, so creating, updating and reading textures works the
// same headless as in the window; the GL renderer uploads a texture the first time it draws
// it and again after each Update. Main thread only.
//
// Pixel rows are given top row first (the order image files and font bakers produce), and
// texture coordinates follow them: uv (0, 0) is the top-left texel, u grows right, v grows
// down, (1, 1) is the bottom-right corner.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cantoss::render {

// 0 is "no texture": draws sample an opaque white texel, so the vertex colour shows as is.
using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

enum class TextureFormat : uint8_t {
  RGBA8,   // 4 bytes per texel, straight (not premultiplied) alpha
  Alpha8,  // 1 byte per texel, drawn as white with that alpha: glyph atlases, masks
};

struct TextureInfo {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  bool smooth = true;      // bilinear filtering; false for nearest (pixel art, exact glyphs)
  uint64_t revision = 0;   // grows by one on every Update
};

namespace Textures {

inline constexpr int kMaxSize = 8192;

// pixels holds width * height texels of the format, top row first, or is empty for a
// texture of zeros (whose memory is taken when its texels are first wanted). Returns kNoTexture (and logs why) for a size outside 1..kMaxSize or a
// pixel buffer of the wrong length.
TextureId Create(int width, int height, TextureFormat format, const std::vector<uint8_t>& pixels,
                 bool smooth = true);
TextureId Create(int width, int height, TextureFormat format, const uint8_t* pixels, bool smooth = true);

// Fills a texture's texels the first time they are wanted: given the texture's zeroed CPU
// copy (width * height texels of its format), it writes them, or returns false with the
// reason in error (the texture then stays zeros, and the reason is logged once).
using PixelSource = std::function<bool(std::vector<uint8_t>& pixels, std::string& error)>;

// A texture whose size and format are known now and whose texels are made by source on the
// first Pixels: headless, where nothing is drawn, they are never made. Updates before then
// are kept and applied over them. A size
// outside 1..kMaxSize is refused as by Create.
TextureId CreateDeferred(int width, int height, TextureFormat format, PixelSource source, bool smooth = true);

// Replaces the texels of a sub-rectangle (x, y from the top-left, in texels); pixels holds
// width * height texels of the texture's format, tightly packed. Returns false for an
// unknown texture or a rectangle not inside it, and changes nothing then.
bool Update(TextureId texture, int x, int y, int width, int height, const uint8_t* pixels);

// Forgets the texture; drawing it afterwards draws white. Unknown ids are ignored.
void Destroy(TextureId texture);

// Loads a PNG, JPEG, TGA or BMP from a path under assets/ (or an absolute path) as RGBA8,
// cached by path: loading the same path twice returns the same texture. Returns kNoTexture
// and logs the file and the reason when the file is missing or not an image. Only the
// image's header is read now; its pixels are decoded from the bytes kept when first
// wanted (a file whose pixels then fail to decode logs why and stays transparent).
TextureId Load(const std::string& path);

// Decodes an image file's bytes (PNG, JPEG, TGA, BMP) as RGBA8 into a new texture, or
// returns kNoTexture with the reason in error. Images over kMaxSize a side are refused
// before their pixels are allocated.
TextureId Decode(const uint8_t* bytes, size_t size, std::string& error, bool smooth = true);

// Size and format, without making a deferred texture's texels.
std::optional<TextureInfo> Info(TextureId texture);
// The CPU copy (top row first), or nullptr for an unknown texture; a deferred texture's
// texels are made here. Valid until the next Create, Update or Destroy.
const std::vector<uint8_t>* Pixels(TextureId texture);

}  // namespace Textures
}  // namespace cantoss::render
