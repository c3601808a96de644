#pragma once
// FontAsset: a TrueType font for text labels, a data asset named after its file stem:
//   assets/fonts/OdudaBold.json  {"type": "FontAsset", "file": "fonts/DejaVuSans-Bold.ttf"}
// The game's three fonts, OdudaBold, OdudaRegular and OdudaSemiBold, are DejaVu Sans Bold,
// DejaVu Sans and DejaVu Sans Condensed Bold, shipped under assets/fonts/ with their licence.
//
// Sizes are em sizes in the caller's units (a label of fontSize 36 has an em 36 canvas
// units tall). Metrics below are per em, so multiply by the size. Glyph images are rendered
// on demand at the pixel size they are shown at (rounded up to a ladder of sizes about 8 %
// apart, so a label that scales smoothly does not fill the atlas with every size) into
// shared Alpha8 atlas pages of 1024 x 1024. Main thread only.
//
// The file is mapped and checked (its table directory must lie inside it) on first use; a
// missing or broken file logs the asset and the reason once, and the font then measures
// every character as empty and draws nothing.
#include <memory>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace cantoss::ui {

namespace detail {
class FontFile;
class GlyphAtlas;
}  // namespace detail

class FontAsset : public DataAsset {
 public:
  static constexpr const char* kDefaultPath = "fonts/OdudaRegular.json";

  std::string file;  // TrueType file under assets/

  FontAsset();
  ~FontAsset() override;

  // Loads the file on first call; false when it cannot be used.
  bool isValid();

  // Per em: ascender above the baseline (positive), descender (negative), the distance
  // between baselines, and the height of capital letters.
  float ascent();
  float descent();
  float lineHeight();
  float capHeight();

  struct GlyphMetrics {
    int glyphIndex = 0;  // 0: the font has no glyph for the character (draws its box)
    float advance = 0;   // per em
    Rect ink;            // per em, relative to the pen on the baseline, y up; empty for spaces
  };
  const GlyphMetrics& Glyph(char32_t codepoint);
  // Glyph(codepoint).advance without reading the glyph's outline: what measuring needs.
  float Advance(char32_t codepoint);
  // True when the font has a glyph of its own for the character (a space counts), so that a
  // text can be checked against the font before a player sees its missing-glyph boxes.
  bool HasGlyph(char32_t codepoint);
  // Per em, to add between the two characters' pens.
  float Kerning(char32_t left, char32_t right);

  struct GlyphImage {
    render::TextureId texture = render::kNoTexture;
    Rect uv;             // texture coordinates, top-left origin
    Rect box;            // texels of pixelSize, relative to the pen on the baseline, y up
    float pixelSize = 0; // the em size it was rendered at
  };
  // The glyph rendered at about pixelSize (an em of that many screen pixels), or nullptr for
  // a glyph with nothing to draw. Valid until the next call.
  const GlyphImage* Rasterize(char32_t codepoint, float pixelSize);

  // The ladder size a request of pixelSize is rendered at.
  static float RasterSize(float pixelSize);

  // The default label font (kDefaultPath), loaded on first use; nullptr when it cannot be.
  static FontAsset* Default();

 private:
  void Load();
  bool _loaded = false;
  std::unique_ptr<ui::detail::FontFile> _font;
};

}  // namespace cantoss::ui
