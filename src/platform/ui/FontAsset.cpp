#include "platform/ui/FontAsset.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Application.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"
#include "platform/render/MappedFile.h"
#include "platform/ui/detail/GlyphAtlas.h"

// Declarations only: the render module, which this one links, compiles stb_truetype
// (render/detail/StbLibraries.cpp).
#include <stb_truetype.h>

namespace cantoss::ui {

namespace detail {

namespace {

uint32_t ReadU32(std::string_view b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
         uint32_t(uint8_t(b[at + 3]));
}
uint16_t ReadU16(std::string_view b, size_t at) {
  return static_cast<uint16_t>((uint16_t(uint8_t(b[at])) << 8) | uint16_t(uint8_t(b[at + 1])));
}

// stb_truetype trusts the file it is given; this at least keeps every table it will look
// up inside the bytes we hold. Our fonts are files we ship, not player data.
std::string CheckTableDirectory(std::string_view b) {
  if (b.size() < 12) return "too short to be a font";
  const uint32_t version = ReadU32(b, 0);
  if (version != 0x00010000u && version != 0x74727565u /* true */ && version != 0x4F54544Fu /* OTTO */) {
    return "not a TrueType or OpenType font (a font collection is not supported)";
  }
  const size_t tables = ReadU16(b, 4);
  if (12 + 16 * tables > b.size()) return "its table directory runs past the end of the file";
  bool cmap = false, head = false, hhea = false, hmtx = false, glyf = false, loca = false, cff = false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t rec = 12 + 16 * i;
    const uint64_t offset = ReadU32(b, rec + 8), length = ReadU32(b, rec + 12);
    const std::string tag(b.substr(rec, 4));
    if (offset + length > b.size()) return "table " + tag + " lies outside the file";
    cmap |= tag == "cmap";
    head |= tag == "head" && length >= 54;
    hhea |= tag == "hhea" && length >= 36;
    hmtx |= tag == "hmtx";
    glyf |= tag == "glyf";
    loca |= tag == "loca";
    cff |= tag == "CFF ";
  }
  if (!cmap || !head || !hhea || !hmtx || !((glyf && loca) || cff)) return "a table a font needs is missing";
  return {};
}

// Larger files are not fonts we ship.
constexpr size_t kMaxFontBytes = size_t(64) << 20;

// Where the font file is, or "" with the reason in error: a path under assets/, as every
// asset is named.
std::string FontPath(const std::string& file, std::string& error) {
  const std::filesystem::path p(file);
  if (p.is_absolute() || file.front() == '/' || file.front() == '\\') {
    error = "asset path must be relative to the assets folder: \"" + file + "\"";
    return {};
  }
  for (const auto& part : p) {
    if (part == "..") {
      error = "asset path must not leave the assets folder: \"" + file + "\"";
      return {};
    }
  }
  return Application::assetsPath() + "/" + file;
}

}  // namespace

class FontFile {
 public:
  // The file mapped, not read: a label touches a few of its pages (the tables it looks
  // glyphs up in), and only those become resident.
  render::MappedFile file;
  std::string_view bytes;
  stbtt_fontinfo info{};
  float unitScale = 0;  // per em, for one font unit
  float ascent = 0, descent = 0, lineGap = 0;
  std::optional<float> capHeight;  // on first use: it reads a glyph's outline
  // A glyph's index and advance come from the small cmap and hmtx tables; its ink box from
  // its outline in glyf, the bulk of the file. Measuring a text (all a headless run does)
  // needs only the former, so the outlines' pages are not touched until text is drawn.
  struct Spacing {
    int glyphIndex = 0;
    float advance = 0;  // per em
  };
  std::unordered_map<char32_t, Spacing> spacing;
  std::unordered_map<char32_t, FontAsset::GlyphMetrics> glyphs;
  std::unordered_map<uint64_t, float> kerning;
  std::unordered_map<uint64_t, FontAsset::GlyphImage> images;
  GlyphAtlas atlas;
  bool hasKerning = false;

  std::string Open() {
    if (std::string e = CheckTableDirectory(bytes); !e.empty()) return e;
    if (stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(bytes.data()), 0) == 0) {
      return "stb_truetype could not read it";
    }
    unitScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    ascent = static_cast<float>(a) * unitScale;
    descent = static_cast<float>(d) * unitScale;
    lineGap = static_cast<float>(g) * unitScale;
    hasKerning = stbtt_GetKerningTableLength(&info) > 0 || info.gpos != 0;
    return {};
  }

  float CapHeight() {
    if (!capHeight) {
      const auto& h = Glyph(U'H');
      capHeight = h.ink.height > 0 ? h.ink.yMax() : 0.7f * ascent;
    }
    return *capHeight;
  }

  const Spacing& SpacingOf(char32_t cp) {
    auto it = spacing.find(cp);
    if (it != spacing.end()) return it->second;
    Spacing m;
    m.glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, m.glyphIndex, &advance, &lsb);
    m.advance = static_cast<float>(advance) * unitScale;
    return spacing.emplace(cp, m).first->second;
  }

  const FontAsset::GlyphMetrics& Glyph(char32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    FontAsset::GlyphMetrics m;
    const Spacing& spaced = SpacingOf(cp);
    m.glyphIndex = spaced.glyphIndex;
    m.advance = spaced.advance;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetGlyphBox(&info, m.glyphIndex, &x0, &y0, &x1, &y1) != 0 && x1 > x0 && y1 > y0) {
      m.ink = Rect(static_cast<float>(x0) * unitScale, static_cast<float>(y0) * unitScale,
                   static_cast<float>(x1 - x0) * unitScale, static_cast<float>(y1 - y0) * unitScale);
    }
    return glyphs.emplace(cp, m).first->second;
  }

  float Kerning(char32_t left, char32_t right) {
    if (!hasKerning) return 0;
    const uint64_t key = (uint64_t(left) << 32) | uint64_t(right);
    auto it = kerning.find(key);
    if (it != kerning.end()) return it->second;
    const float k =
        static_cast<float>(stbtt_GetGlyphKernAdvance(&info, SpacingOf(left).glyphIndex, SpacingOf(right).glyphIndex)) *
        unitScale;
    kerning.emplace(key, k);
    return k;
  }

  const FontAsset::GlyphImage* Rasterize(char32_t cp, float rasterSize) {
    const uint64_t key = (uint64_t(cp) << 32) | uint64_t(static_cast<uint32_t>(rasterSize * 4.0f));
    if (auto it = images.find(key); it != images.end()) {
      return it->second.texture == render::kNoTexture ? nullptr : &it->second;
    }
    FontAsset::GlyphImage image;
    image.pixelSize = rasterSize;
    const int index = Glyph(cp).glyphIndex;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, rasterSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && w < GlyphAtlas::kPageSize - 2 && h < GlyphAtlas::kPageSize - 2) {
      std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
      stbtt_MakeGlyphBitmap(&info, pixels.data(), w, h, w, scale, scale, index);
      GlyphAtlas::Slot slot;
      bool placed = atlas.Add(w, h, pixels.data(), slot);
      if (!placed) {
        // Every page is full: start over. What this frame already drew from the old
        // glyphs may show a wrong glyph for one frame.
        atlas.Clear();
        images.clear();
        placed = atlas.Add(w, h, pixels.data(), slot);
      }
      if (placed) {
        const float page = static_cast<float>(GlyphAtlas::kPageSize);
        image.texture = slot.texture;
        image.uv = Rect(static_cast<float>(slot.x) / page, static_cast<float>(slot.y) / page,
                        static_cast<float>(w) / page, static_cast<float>(h) / page);
        image.box = Rect(static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w), static_cast<float>(h));
      }
    }
    auto& stored = images.emplace(key, image).first->second;
    return stored.texture == render::kNoTexture ? nullptr : &stored;
  }
};

}  // namespace detail

FontAsset::FontAsset() = default;
FontAsset::~FontAsset() = default;

FontAsset* FontAsset::Default() { return Resources::Load<FontAsset>(kDefaultPath); }

void FontAsset::Load() {
  if (_loaded) return;
  _loaded = true;
  const std::string where = "Font " + (assetPath().empty() ? name() : assetPath());
  if (file.empty()) {
    Debug::LogError(where + ": no \"file\" is named");
    return;
  }
  auto font = std::make_unique<ui::detail::FontFile>();
  std::string error;
  const std::string path = ui::detail::FontPath(file, error);
  if (path.empty() || !font->file.Open(path, ui::detail::kMaxFontBytes, error)) {
    Debug::LogError(where + ": " + error);
    return;
  }
  font->bytes = font->file.view();
  if (std::string e = font->Open(); !e.empty()) {
    Debug::LogError(where + ": " + file + ": " + e);
    return;
  }
  _font = std::move(font);
}

bool FontAsset::isValid() {
  Load();
  return _font != nullptr;
}

float FontAsset::ascent() { return isValid() ? _font->ascent : 0.0f; }
float FontAsset::descent() { return isValid() ? _font->descent : 0.0f; }
float FontAsset::lineHeight() { return isValid() ? _font->ascent - _font->descent + _font->lineGap : 0.0f; }
float FontAsset::capHeight() { return isValid() ? _font->CapHeight() : 0.0f; }

const FontAsset::GlyphMetrics& FontAsset::Glyph(char32_t codepoint) {
  static const GlyphMetrics kNone;
  return isValid() ? _font->Glyph(codepoint) : kNone;
}

float FontAsset::Advance(char32_t codepoint) { return isValid() ? _font->SpacingOf(codepoint).advance : 0.0f; }

bool FontAsset::HasGlyph(char32_t codepoint) { return isValid() && _font->SpacingOf(codepoint).glyphIndex != 0; }

float FontAsset::Kerning(char32_t left, char32_t right) { return isValid() ? _font->Kerning(left, right) : 0.0f; }

float FontAsset::RasterSize(float pixelSize) {
  if (!(pixelSize > 0)) return 0;
  constexpr float kSmall = 20.0f, kStep = 1.08f, kLargest = 256.0f;
  if (pixelSize <= kSmall) return std::max(6.0f, std::ceil(pixelSize - 0.01f));
  const float steps = std::ceil(std::log(pixelSize / kSmall) / std::log(kStep) - 0.001f);
  return std::min(kLargest, std::round(kSmall * std::pow(kStep, steps)));
}

const FontAsset::GlyphImage* FontAsset::Rasterize(char32_t codepoint, float pixelSize) {
  const float raster = RasterSize(pixelSize);
  if (raster <= 0 || !isValid()) return nullptr;
  return _font->Rasterize(codepoint, raster);
}

CANTOSS_TYPE(FontAsset) { t.Field("file", &FontAsset::file); }

}  // namespace cantoss::ui
