/*
 * Draws a string through a chain of cached steps: the UTF-8 text is decoded to code points, these
 * are placed as glyphs in a rect, and BuildMesh turns the glyphs into textured quads. The layout
 * and the preferred size are recomputed lazily, when asked for with settings that differ from
 * those they were made with. Neither key holds the text; instead Decoded() drops both results when
 * it sees new text, so it has to run before either cache is tested. MeshInputsChanged keeps its
 * own copy of the inputs, apart from these caches.
 */
#include "platform/ui/TextLabel.h"

#include "platform/engine/Registration.h"
#include "platform/render/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/detail/GlyphAtlas.h"

namespace cantoss::ui {

namespace {
// Compares all the fields of TextSettings, the font by pointer. A field added to the struct has to
// be added here too, or the caches go on serving results made with its old value.
bool Same(const ui::TextSettings& a, const ui::TextSettings& b) {
  return a.font == b.font && a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap &&
         a.lineSpacing == b.lineSpacing && a.autoSize == b.autoSize && a.fontSizeMin == b.fontSizeMin &&
         a.fontSizeMax == b.fontSizeMax;
}
}  // namespace

FontAsset* TextLabel::activeFont() {
  if (FontAsset* f = font.value().get()) return f;
  // A lookup that yields nothing leaves the Ref empty, so the next call tries again.
  if (!_defaultFont) _defaultFont = Ref<FontAsset>(FontAsset::Default());
  return _defaultFont.get();
}

ui::TextSettings TextLabel::settings() {
  ui::TextSettings s;
  s.font = activeFont();
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.wrap = enableWordWrapping;
  s.lineSpacing = lineSpacing;
  s.autoSize = enableAutoSizing;
  s.fontSizeMin = fontSizeMin;
  s.fontSizeMax = fontSizeMax;
  return s;
}

const std::u32string& TextLabel::Decoded() {
  if (!_haveDecoded || _decodedFrom != text) {
    _decodedFrom = text;
    render::DecodeUtf8(text.value(), _decoded);
    _haveDecoded = true;
    // Neither cache compares the text itself, so clearing these flags is the one thing that makes
    // new text reach them.
    _haveLayout = false;
    _havePreferred = false;
  }
  return _decoded;
}

const ui::TextLayoutResult& TextLabel::Layout(const Rect& rect) {
  // Comes before the test of _haveLayout, which this call may clear.
  const std::u32string& decoded = Decoded();
  const ui::TextSettings s = settings();
  if (!_haveLayout || !Same(s, _layoutSettings) || rect != _layoutRect) {
    ui::LayOutText(decoded, s, rect, _layout);
    _layoutSettings = s;
    _layoutRect = rect;
    _haveLayout = true;
  }
  return _layout;
}

const ui::TextLayoutResult& TextLabel::Layout() { return Layout(rectTransform().rect()); }

float TextLabel::preferredWidth() {
  const std::u32string& decoded = Decoded();
  const ui::TextSettings s = settings();
  if (!_havePreferred || !Same(s, _preferredSettings)) {
    _preferred = ui::PreferredTextSize(decoded, s, 0);
    _preferredSettings = s;
    // Marks the height as not yet measured for a real width. The y just stored is the unwrapped
    // height, which is also the right answer for a width of -1, since widths of 0 or less do not
    // wrap.
    _preferredWidthFor = -1;
    _havePreferred = true;
  }
  return _preferred.x;
}

float TextLabel::preferredHeight() { return preferredHeightAt(rectTransform().rect().width); }

float TextLabel::preferredHeightAt(float width) {
  preferredWidth();  // refreshes the cache's key
  if (_preferredWidthFor != width) {
    // Takes only y: the unwrapped width in x does not depend on the wrap width, so one label can
    // be measured at several widths without losing it.
    _preferred.y = ui::PreferredTextSize(Decoded(), _preferredSettings, width).y;
    _preferredWidthFor = width;
  }
  return _preferred.y;
}

// Records the new inputs as it reports them, so a second call with nothing changed in between
// returns false; a true result has to be acted on when it is given. A moved atlas generation
// counts as a change even when the label is untouched.
bool TextLabel::MeshInputsChanged() {
  const ui::TextSettings s = settings();
  const uint64_t generation = ui::detail::GlyphAtlas::generation();
  if (text == _meshText && Same(s, _meshSettings) && generation == _meshAtlasGeneration) return false;
  _meshText = text;
  _meshSettings = s;
  _meshAtlasGeneration = generation;
  return true;
}

void TextLabel::BuildMesh(ui::UiMesh& mesh, const Rect& rect, float pixelsPerUnit) {
  const ui::TextLayoutResult& layout = Layout(rect);
  // Layout has just brought _layoutSettings up to date, so the glyphs are rasterized from the same
  // font that placed them.
  FontAsset* f = _layoutSettings.font;
  if (f == nullptr || layout.glyphs.empty()) return;
  const Color c = drawColor();
  for (const ui::PlacedGlyph& g : layout.glyphs) {
    const FontAsset::GlyphImage* image = f->Rasterize(g.codepoint, g.size * pixelsPerUnit);
    if (image == nullptr) continue;
    // Divides by the size the image was really rendered at, not the one asked for, so the quad
    // keeps its local size either way. With g.size 36 and an image of pixelSize 72, k is 0.5 and a
    // box 40 texels wide covers 20 units.
    const float k = g.size / image->pixelSize;  // local units per rendered texel
    const Rect quad(g.pen.x + image->box.x * k, g.pen.y + image->box.y * k, image->box.width * k,
                    image->box.height * k);
    mesh.AddRect(image->texture, quad, image->uv, c);
  }
}

CANTOSS_TYPE(TextLabel) {
  t.Base<Graphic>();
  // The numbers repeat those of TextAlignmentOptions by hand, so a code added or changed there has
  // to be changed here as well.
  t.Enum<TextAlignmentOptions>({
      {"TopLeft", 257}, {"Top", 258}, {"TopRight", 260}, {"TopJustified", 264}, {"TopFlush", 272},
      {"TopGeoAligned", 288}, {"Left", 513}, {"Center", 514}, {"Right", 516}, {"Justified", 520},
      {"Flush", 528}, {"CenterGeoAligned", 544}, {"BottomLeft", 1025}, {"Bottom", 1026}, {"BottomRight", 1028},
      {"BottomJustified", 1032}, {"BottomFlush", 1040}, {"BottomGeoAligned", 1056}, {"BaselineLeft", 2049},
      {"Baseline", 2050}, {"BaselineRight", 2052}, {"BaselineJustified", 2056}, {"BaselineFlush", 2064},
      {"BaselineGeoAligned", 2080}, {"MidlineLeft", 4097}, {"Midline", 4098}, {"MidlineRight", 4100},
      {"MidlineJustified", 4104}, {"MidlineFlush", 4112}, {"MidlineGeoAligned", 4128}, {"CaplineLeft", 8193},
      {"Capline", 8194}, {"CaplineRight", 8196}, {"CaplineJustified", 8200}, {"CaplineFlush", 8208},
      {"CaplineGeoAligned", 8224},
  });
  t.Field("text", &TextLabel::text);
  t.Field("font", &TextLabel::font);
  t.Field("fontSize", &TextLabel::fontSize);
  t.Field("alignment", &TextLabel::alignment);
  t.Field("enableWordWrapping", &TextLabel::enableWordWrapping);
  t.Field("lineSpacing", &TextLabel::lineSpacing);
  t.Field("enableAutoSizing", &TextLabel::enableAutoSizing);
  t.Field("fontSizeMin", &TextLabel::fontSizeMin);
  t.Field("fontSizeMax", &TextLabel::fontSizeMax);
  t.Method("SetText", &TextLabel::SetText);
}

}  // namespace cantoss::ui
