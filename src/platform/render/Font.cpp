/*
 * Loads TrueType fonts through stb and lays their text out as quads over one alpha atlas per font
 * and size. Load opens the file, takes the metrics and runs Bake without pixels to learn where
 * each glyph goes; a deferred texture callback later runs Bake again with pixels and compares the
 * places with those already used for layout. LayOut and MeasureLine share DecodeUtf8, FindGlyph
 * and the kerning lookup, so measured widths agree with pen movement. Loaded fonts stay in a cache
 * that is static to Load and holds shared ownership.
 */
#include "platform/render/Font.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace cantoss::render {

// The parsed font and the factor from font units to pixels at the baked height. Besides kerning,
// both Bake passes read info, which points into the bytes held by _file, so those bytes must stay
// in place as long as this does.
struct Font::Kerning {
  stbtt_fontinfo info{};
  float scale = 1;
};

namespace {

// Used by Default when the assets hold no default font; being absolute, it passes through Resolve
// unchanged.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kAtlasSize = 1024;

// A bound on a font file; ours are under 1 MB.
constexpr size_t kMaxFontBytes = size_t(64) << 20;

// Exact float comparison is intended: both Bake passes are meant to do the same arithmetic on the
// same input, so a difference of any size means the places no longer agree.
bool SameGlyph(const Font::Glyph& a, const Font::Glyph& b) {
  auto same = [](const Rect& p, const Rect& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  };
  return a.advance == b.advance && same(a.box, b.box) && same(a.uv, b.uv);
}

// The printable ASCII, Latin-1 (from the no-break space), Latin Extended-A and the euro sign.
struct Range {
  int first, count;
};
// Each pair is a first code point and a count: 0x20 + 0x5F ends at 0x7E, and 0xA0 + 0xE0 ends at
// 0x17F. The ranges must not overlap, since Bake's emplace would keep the first entry and ignore
// the second.
constexpr Range kRanges[] = {{0x20, 0x5F}, {0xA0, 0xE0}, {0x20AC, 1}};

// Packs every glyph of kRanges at px into an atlas of size texels a side, as stb's
// stbtt_PackFontRange does one range after another, and fills glyphs with where each went;
// false when they do not all fit. With pixels (size * size texels, zeroed) it also renders
// them (stb's own code, 2 x 2 oversampled); without, it renders nothing and gives the same
// places and metrics, the ones stb's renderer computes.
bool Bake(const stbtt_fontinfo& info, float px, int size, uint8_t* pixels, std::unordered_map<char32_t, Font::Glyph>& glyphs) {
  constexpr int kOversample = 2;
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels, size, size, 0, 1, nullptr)) return false;
  stbtt_PackSetOversampling(&pack, kOversample, kOversample);
  // A failure does not stop the loop, so glyphs may hold unusable entries when false is returned;
  // both callers then discard the map.
  bool fits = true;
  for (const Range& r : kRanges) {
    std::vector<stbtt_packedchar> packed(size_t(r.count));
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE makes stb map the em square to px, the same mapping as
    // stbtt_ScaleForMappingEmToPixels below and in Load. A plain height here would pack the glyphs
    // at a different scale from the metrics.
    range.font_size = STBTT_POINT_SIZE(px);
    range.first_unicode_codepoint_in_range = r.first;
    range.num_chars = r.count;
    range.chardata_for_range = packed.data();
    std::vector<stbrp_rect> rects(size_t(r.count));
    const int n = stbtt_PackFontRangesGatherRects(&pack, &info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&pack, rects.data(), n);
    if (pixels != nullptr) {
      if (!stbtt_PackFontRangesRenderIntoRects(&pack, &info, &range, 1, rects.data())) fits = false;
    } else {
      // stbtt_PackFontRangesRenderIntoRects without its rendering: the same arithmetic.
      const float scale = stbtt_ScaleForMappingEmToPixels(&info, px);
      const float recip = 1.0f / kOversample;
      // With 2 x 2 oversampling this is -1 / 4 = -0.25 pixel, which offsets the shift of stb's
      // oversampling filter.
      const float shift = -float(kOversample - 1) / (2.0f * kOversample);  // stbtt__oversample_shift
      // Index within this range of the glyph that stands for code points the font lacks. stb packs
      // it once per call and gives later missing ones an empty rectangle, which then copy the
      // first one's entry.
      int missing = -1;
      for (int j = 0; j < r.count; ++j) {
        stbrp_rect& rect = rects[size_t(j)];
        stbtt_packedchar& bc = packed[size_t(j)];
        if (rect.was_packed && rect.w != 0 && rect.h != 0) {
          const int glyph = stbtt_FindGlyphIndex(&info, r.first + j);
          int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
          stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
          stbtt_GetGlyphBitmapBox(&info, glyph, scale * kOversample, scale * kOversample, &x0, &y0, &x1, &y1);
          // The rectangle's padding goes on its left and top.
          const auto pad = static_cast<stbrp_coord>(pack.padding);
          rect.x += pad;
          rect.y += pad;
          rect.w -= pad;
          rect.h -= pad;
          bc.x0 = static_cast<unsigned short>(rect.x);
          bc.y0 = static_cast<unsigned short>(rect.y);
          bc.x1 = static_cast<unsigned short>(rect.x + rect.w);
          bc.y1 = static_cast<unsigned short>(rect.y + rect.h);
          bc.xadvance = scale * float(advance);
          // Boxes are measured at twice the size, so recip halves them: x0 = 2 and a width of 20
          // give xoff = 1 - 0.25 = 0.75 and xoff2 = 11 - 0.25 = 10.75.
          bc.xoff = float(x0) * recip + shift;
          bc.yoff = float(y0) * recip + shift;
          bc.xoff2 = float(x0 + rect.w) * recip + shift;
          bc.yoff2 = float(y0 + rect.h) * recip + shift;
          if (glyph == 0) missing = j;
        } else if (rect.was_packed && rect.w == 0 && rect.h == 0 && missing >= 0) {
          bc = packed[size_t(missing)];
        } else {
          fits = false;
        }
      }
    }
    for (int i = 0; i < r.count; ++i) {
      const stbtt_packedchar& pc = packed[size_t(i)];
      Font::Glyph g;
      g.advance = pc.xadvance;
      // stb's offsets are y down from the baseline; ours are y up.
      g.box = Rect::MinMaxRect(pc.xoff, -pc.yoff2, pc.xoff2, -pc.yoff);
      // Texels become 0..1 atlas coordinates with v growing down, as GlyphQuad::uv expects. The
      // box is in unoversampled pixels, so it is about half the texel size of this rectangle.
      g.uv = Rect(float(pc.x0) / float(size), float(pc.y0) / float(size), float(pc.x1 - pc.x0) / float(size),
                  float(pc.y1 - pc.y0) / float(size));
      glyphs.emplace(char32_t(r.first + i), g);
    }
  }
  stbtt_PackEnd(&pack);
  return fits;
}

// Paths starting with a slash are taken as they are; others, the empty path included, are put
// under the assets folder.
std::string Resolve(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return Application::assetsPath() + "/" + path;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  DecodeUtf8(s, out);
  return out;
}

// Malformed input never fails the call: each byte that cannot start a valid sequence becomes
// U+FFFD and decoding resumes at the next byte. The result replaces what out held.
void DecodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  // Each code point consumes at least one byte, so the byte count is an upper bound and the string
  // does not regrow.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte promises, or -1 for a stray continuation byte
    // or an invalid lead.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte; each continuation byte adds six. For E2 82 AC: 0x2,
    // then 0x82, then 0x20AC, the euro sign.
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = i + size_t(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point that needs each length. Overlong forms fall below it: C0 80 decodes
    // to 0, under 0x80, and is rejected, as are surrogates and values past 0x10FFFF.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips only the lead byte, so a valid character right after a broken sequence survives: E2
      // 41 gives U+FFFD and then A.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
}

Font::~Font() {
  if (_atlas != kNoTexture) Textures::Destroy(_atlas);
}

// Returns the cached font for the same path and size, or nullptr after logging the reason.
// Failures are not cached, so another call tries the file again.
std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
  static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> cache;
  // Heights are keyed in sixteenths of a pixel: 24 and 24.02 both give 384 and share the font
  // baked for whichever came first.
  const auto key = std::make_pair(path, static_cast<int>(std::lround(pixelHeight * 16)));
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  std::shared_ptr<Font> font(new Font());
  const std::string file = Resolve(path);
  std::string why;
  if (!font->_file.Open(file, kMaxFontBytes, why)) {
    Debug::LogError("Font \"" + path + "\" not loaded: " + why);
    return nullptr;
  }
  font->_kerning = std::make_unique<Kerning>();
  const unsigned char* data = font->_file.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&font->_kerning->info, data, offset)) {
    Debug::LogError("Font \"" + path + "\" not loaded: " + file + " is not a TrueType font");
    return nullptr;
  }
  const float px = pixelHeight > 4 ? pixelHeight : 4;
  font->_pixelHeight = px;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font->_kerning->info, px);
  font->_kerning->scale = scale;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->_kerning->info, &ascent, &descent, &gap);
  font->_ascent = ascent * scale;
  font->_descent = descent * scale;
  // stb gives descent as negative below the baseline, so subtracting it adds to the height: 1900,
  // -500 and a gap of 0 make 2400 font units.
  font->_lineHeight = (ascent - descent + gap) * scale;

  // A square atlas as small as holds every glyph: 1024 texels a side usually, 2048 for
  // large bakes. Only where each glyph goes is worked out here; its texels are rendered
  // when the atlas is first drawn (never, headless).
  int atlasSize = 0;
  // Tries 1024, 2048 and 4096; a size that fails leaves atlasSize at 0, and the first that fits
  // ends the loop.
  for (int size = kAtlasSize; size <= 4 * kAtlasSize && atlasSize == 0; size *= 2) {
    std::unordered_map<char32_t, Glyph> glyphs;
    if (!Bake(font->_kerning->info, px, size, nullptr, glyphs)) continue;
    atlasSize = size;
    font->_glyphs = std::move(glyphs);
  }
  if (atlasSize == 0) {
    Debug::LogError("Font \"" + path + "\" not loaded: its glyphs at " + std::to_string(px) +
                    " pixels do not fit an atlas of " + std::to_string(4 * kAtlasSize) + " texels");
    return nullptr;
  }
  // The font (and so its bytes) outlives its atlas, which it destroys.
  const Font* owner = font.get();
  font->_atlas = Textures::CreateDeferred(
      atlasSize, atlasSize, TextureFormat::Alpha8,
      [owner, px, atlasSize, path](std::vector<uint8_t>& pixels, std::string& error) {
        std::unordered_map<char32_t, Glyph> glyphs;
        if (!Bake(owner->_kerning->info, px, atlasSize, pixels.data(), glyphs)) {
          error = "the glyphs of \"" + path + "\" no longer fit their atlas";
          return false;
        }
        // Text was laid out with the places worked out without rendering; a glyph drawn
        // elsewhere would show its neighbour.
        for (const auto& [cp, g] : glyphs) {
          const Glyph* laidOut = owner->FindGlyph(cp);
          if (laidOut == nullptr || !SameGlyph(*laidOut, g)) {
            error = "the glyphs of \"" + path + "\" were rendered elsewhere than text was laid out";
            return false;
          }
        }
        return true;
      },
      true);
  cache.emplace(key, font);
  return font;
}

// Tries once per process: a failed load is remembered as nullptr, and later calls neither retry
// nor log again.
std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::error_code ec;
    // On error file_size returns the largest value, which passes the > 0 test, so ec has to be
    // checked too. An empty file counts as absent.
    const bool inAssets = std::filesystem::file_size(Resolve(kDefaultFile), ec) > 0 && !ec;
    font = Load(inAssets ? kDefaultFile : kSystemFont);
  }
  return font;
}

// Characters outside the baked ranges show as a question mark; nullptr is left only for a font
// whose map lacks that as well.
const Font::Glyph* Font::FindGlyph(char32_t cp) const {
  auto it = _glyphs.find(cp);
  if (it == _glyphs.end()) it = _glyphs.find(U'?');
  return it == _glyphs.end() ? nullptr : &it->second;
}

// Width in pixels at the baked height, up to the first newline. LayOut multiplies it by its own
// scale.
float Font::MeasureLine(std::string_view text) const {
  float width = 0;
  char32_t prev = 0;
  for (char32_t cp : DecodeUtf8(text)) {
    if (cp == U'\n') break;
    if (prev != 0 && _kerning) {
      width += stbtt_GetCodepointKernAdvance(&_kerning->info, int(prev), int(cp)) * _kerning->scale;
    }
    if (const Glyph* g = FindGlyph(cp)) width += g->advance;
    prev = cp;
  }
  return width;
}

// The origin is the left end of the first baseline, y up, so later lines have negative y. All
// lines are measured first because centre and right alignment need the widest.
Font::Layout Font::LayOut(std::string_view text, float scale, TextAlign align, float lineSpacing) const {
  Layout out;
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // The end of the text closes a line as a newline does, so there is at least one line: empty
    // text gives one empty line, and a trailing newline adds another.
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  float widest = 0;
  std::vector<float> widths;
  for (auto line : lines) {
    widths.push_back(MeasureLine(line) * scale);
    widest = std::max(widest, widths.back());
  }
  const float step = _lineHeight * lineSpacing * scale;
  for (size_t l = 0; l < lines.size(); ++l) {
    // With a widest line of 100 and this one 60, the pen starts at 0, 20 or 40 for left, centre or
    // right.
    float pen = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (widest - widths[l]) * 0.5f : widest - widths[l];
    const float baseline = -float(l) * step;
    char32_t prev = 0;
    for (char32_t cp : DecodeUtf8(lines[l])) {
      if (prev != 0 && _kerning) {
        pen += stbtt_GetCodepointKernAdvance(&_kerning->info, int(prev), int(cp)) * _kerning->scale * scale;
      }
      prev = cp;
      const Glyph* g = FindGlyph(cp);
      if (g == nullptr) continue;
      // A glyph without area adds no quad but still moves the pen below.
      if (g->box.width > 0 && g->box.height > 0) {
        GlyphQuad q;
        q.screen = Rect(pen + g->box.x * scale, baseline + g->box.y * scale, g->box.width * scale, g->box.height * scale);
        q.uv = g->uv;
        out.glyphs.push_back(q);
      }
      pen += g->advance * scale;
    }
  }
  out.lines = static_cast<int>(lines.size());
  const float top = _ascent * scale;
  // Descent is negative and extends the box under the last baseline: two lines with a step of 20
  // and a descent of -4 put the bottom at -24.
  const float bottom = -float(lines.size() - 1) * step + _descent * scale;
  out.bounds = Rect::MinMaxRect(0, bottom, widest, top);
  return out;
}

}  // namespace cantoss::render
