#pragma once
// A TrueType font baked into one glyph atlas (TextureFormat::Alpha8) and laid out into glyph
// quads: world text draws with it, and the 2D canvas can draw its quads with DrawGlyphs.
// Baked once per (file, size), shared, kept for the process. Main thread only.
//
// The atlas holds printable ASCII, Latin-1, Latin Extended-A and the euro sign; other code
// points show as '?'.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/MappedFile.h"
#include "platform/render/Texture.h"

namespace cantoss::render {

enum class TextAlign { Left, Center, Right };

class Font {
 public:
  // Looked up as a path under assets/, then as an absolute path.
  static constexpr const char* kDefaultFile = "fonts/DejaVuSans.ttf";

  // The font of that file baked at pixelHeight (the em size in atlas texels); nullptr, and
  // the file and reason in the log, when the file is missing or not a font.
  static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight = 48.0f);
  // kDefaultFile from assets/, else the system's DejaVu Sans; nullptr when neither exists.
  static std::shared_ptr<Font> Default();

  TextureId atlas() const { return _atlas; }
  float pixelHeight() const { return _pixelHeight; }
  // In pixels at the baked size: ascent above the baseline, descent below it (negative),
  // and the distance between baselines.
  float ascent() const { return _ascent; }
  float descent() const { return _descent; }
  float lineHeight() const { return _lineHeight; }

  struct Layout {
    std::vector<GlyphQuad> glyphs;  // y up; the first baseline is at y = 0
    Rect bounds;                    // around the lines' boxes (ascent to descent)
    int lines = 0;
  };
  // Lays UTF-8 text out at scale (1 = baked pixels); '\n' starts a new line, lineSpacing
  // multiplies the baseline distance, each line aligned within the widest.
  Layout LayOut(std::string_view text, float scale = 1.0f, TextAlign align = TextAlign::Left,
                float lineSpacing = 1.0f) const;
  // Width of one line of text at scale 1 (pixels).
  float MeasureLine(std::string_view text) const;

  struct Glyph {
    float advance = 0;
    Rect box;  // relative to the pen on the baseline, y up
    Rect uv;
  };
  const Glyph* FindGlyph(char32_t codepoint) const;

  ~Font();

 private:
  Font() = default;
  TextureId _atlas = kNoTexture;
  float _pixelHeight = 0, _ascent = 0, _descent = 0, _lineHeight = 0;
  std::unordered_map<char32_t, Glyph> _glyphs;
  MappedFile _file;
  struct Kerning;
  std::unique_ptr<Kerning> _kerning;
};

// Decodes UTF-8; a malformed sequence yields U+FFFD and resynchronises.
std::u32string DecodeUtf8(std::string_view text);
// The same into out, whose buffer is reused (text that changes every frame allocates nothing).
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace cantoss::render
