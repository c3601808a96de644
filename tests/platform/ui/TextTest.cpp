// Fonts, text layout (alignment codes, wrapping, line breaks, sizes) and drawn text.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Resources.h"
#include "platform/render/Font.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextLayout.h"

namespace cantoss::testing {
namespace {

// Lays out text with the game's fonts and compares glyph positions, line counts and sizes with
// values worked out from the font's own metrics. The helpers load a font, build settings around it
// and decode UTF-8, and their results go straight into LayOutText or PreferredTextSize. Font
// metrics are per unit of font size, so expected values multiply them by the size in use. Later
// tests put a label on a canvas and check the vertices and texels of a drawn frame, then how
// unusable fonts and malformed text behave.
class TextTest : public UiTest {
 protected:
  ui::FontAsset& Font(const char* name = "OdudaRegular") {
    auto* f = Resources::Load<ui::FontAsset>(std::string("fonts/") + name + ".json");
    EXPECT_NE(f, nullptr) << name;
    return *f;
  }
  ui::TextSettings Settings(float size, ui::TextAlignmentOptions a, bool wrap = true) {
    ui::TextSettings s;
    s.font = &Font();
    s.fontSize = size;
    s.alignment = a;
    s.wrap = wrap;
    return s;
  }
  static std::u32string U(const char* utf8) { return render::DecodeUtf8(utf8); }
  // Lines of a layout, read back from the glyphs' baselines.
  static std::vector<std::string> Lines(const ui::TextLayoutResult& r) {
    std::vector<std::string> lines;
    // A start value far from any baseline used here makes the first glyph open the first line.
    float baseline = 1e9f;
    for (const auto& g : r.glyphs) {
      // A line exists here only if it has a glyph. Spaces leave none, so "one two" reads back as
      // "onetwo", and a blank line gives no entry at all.
      if (std::fabs(g.pen.y - baseline) > 1e-3f) {
        lines.emplace_back();
        baseline = g.pen.y;
      }
      // The cast keeps one byte, which is enough for the ASCII text these tests read back.
      lines.back().push_back(static_cast<char>(g.codepoint));
    }
    return lines;
  }
};

TEST_F(TextTest, TheGameFontsAreRealAndDistinct) {
  // The order matters: the width comparisons after the loop use index 0 for bold, 1 for regular
  // and 2 for semi-bold.
  const char* names[] = {"OdudaBold", "OdudaRegular", "OdudaSemiBold"};
  float widths[3];
  for (int i = 0; i < 3; ++i) {
    ui::FontAsset& f = Font(names[i]);
    ASSERT_TRUE(f.isValid()) << names[i];
    EXPECT_EQ(f.name(), names[i]);
    EXPECT_GT(f.ascent(), 0.5f);
    EXPECT_LT(f.descent(), 0.0f);
    EXPECT_GT(f.capHeight(), 0.5f);
    // Glyph index 0 is the font's slot for missing characters, so any other index means the font
    // has this letter.
    EXPECT_NE(f.Glyph(U'ñ').glyphIndex, 0) << names[i];
    // Measuring takes the advance without the outline; it must be the advance drawing uses,
    // for a glyph with ink, a space, a pair that kerns and a character the font lacks.
    for (char32_t c : {U'W', U'A', U' ', U'€', U'\u4E00'}) {
      // Advance and HasGlyph are asked before Glyph is called for the same character, so their
      // answers cannot come from the calls below.
      const float advance = f.Advance(c);
      const bool has = f.HasGlyph(c);
      EXPECT_EQ(advance, f.Glyph(c).advance) << names[i] << " " << uint32_t(c);
      EXPECT_EQ(has, f.Glyph(c).glyphIndex != 0) << names[i] << " " << uint32_t(c);
    }
    EXPECT_FALSE(f.HasGlyph(U'\u4E00')) << names[i];
    widths[i] = ui::PreferredTextSize(U("Claim your prize"), {&f, 40}, 0).x;
  }
  EXPECT_GT(widths[0], widths[1]);  // bold is wider than regular
  EXPECT_LT(widths[2], widths[0]);  // the condensed semi-bold is narrower than bold
  // Addresses are compared, so loading the font by path must give the same shared asset that
  // Default returns.
  EXPECT_EQ(ui::FontAsset::Default(), &Font("OdudaRegular"));
}

TEST_F(TextTest, AlignmentCodesPlaceTheTextInItsRect) {
  struct Case {
    int code;
    ui::HorizontalAlignment h;
    ui::VerticalAlignment v;
  };
  using H = ui::HorizontalAlignment;
  using V = ui::VerticalAlignment;
  // A code is a horizontal part plus a vertical part. Left, Center and Right are 1, 2 and 4; Top,
  // Middle, Bottom, Baseline, Midline and Capline are 256, 512, 1024, 2048, 4096 and 8192. So 514
  // = 512 + 2 is Middle and Center, and 4100 = 4096 + 4 is Midline and Right. A code of 0 has
  // neither part and falls back to Left and Top.
  const Case cases[] = {
      {257, H::Left, V::Top},           {258, H::Center, V::Top},          {260, H::Right, V::Top},
      {513, H::Left, V::Middle},        {514, H::Center, V::Middle},       {516, H::Right, V::Middle},
      {1025, H::Left, V::Bottom},       {1026, H::Center, V::Bottom},      {2049, H::Left, V::Baseline},
      {4097, H::Left, V::Midline},      {4098, H::Center, V::Midline},     {4100, H::Right, V::Midline},
      {8194, H::Center, V::Capline},    {0, H::Left, V::Top},
  };
  ui::FontAsset& f = Font();
  // The rect is centred on the origin, so the centred cases below can expect 0 instead of adding
  // the rect's centre.
  const Rect rect(-200, -100, 400, 200);
  const float size = 40;
  for (const auto& c : cases) {
    const auto code = static_cast<ui::TextAlignmentOptions>(c.code);
    ASSERT_EQ(ui::HorizontalPart(code), c.h) << c.code;
    ASSERT_EQ(ui::VerticalPart(code), c.v) << c.code;
    const ui::TextLayoutResult r = ui::LayOutText(U("Ace"), Settings(size, code), rect);
    ASSERT_EQ(r.glyphs.size(), 3u) << c.code;
    const float left = r.glyphs[0].pen.x, baseline = r.glyphs[0].pen.y;
    switch (c.h) {
      case H::Left: EXPECT_NEAR(left, rect.xMin(), 1e-3f) << c.code; break;
      case H::Center: EXPECT_NEAR(left + r.width * 0.5f, 0, 1e-3f) << c.code; break;
      case H::Right: EXPECT_NEAR(left + r.width, rect.xMax(), 1e-3f) << c.code; break;
      default: break;
    }
    // Descent is negative, so the text box runs from baseline + descent * size up to baseline +
    // ascent * size. With an ascent of 0.9 and a descent of -0.2 at size 40, Top gives 100 - 36 =
    // 64, Middle gives 0.7 * -0.5 * 40 = -14, and Bottom gives -100 + 8 = -92.
    float expected = 0;
    switch (c.v) {
      case V::Top: expected = rect.yMax() - f.ascent() * size; break;
      case V::Middle: expected = (f.ascent() + f.descent()) * -0.5f * size; break;
      case V::Bottom: expected = rect.yMin() - f.descent() * size; break;
      case V::Baseline: expected = 0; break;
      case V::Midline: expected = -(r.ink.center().y - baseline); break;  // the ink is centred
      case V::Capline: expected = -f.capHeight() * size * 0.5f; break;
    }
    EXPECT_NEAR(baseline, expected, 1e-3f) << c.code;
  }
  // "ace" has no capitals or descenders: on the midline its ink is centred, which lifts
  // its baseline above where the middle line (the font's whole box centred) puts it.
  const auto midline = ui::LayOutText(U("ace"), Settings(size, ui::TextAlignmentOptions::Midline), rect);
  const auto middle = ui::LayOutText(U("ace"), Settings(size, ui::TextAlignmentOptions::Center), rect);
  EXPECT_NEAR(midline.ink.center().y, 0, 1e-3f);
  // The extra 1 asks for a clear lift, more than rounding could produce.
  EXPECT_GT(midline.glyphs[0].pen.y, middle.glyphs[0].pen.y + 1);
}

TEST_F(TextTest, LinesBreakAtLineBreaksAndWrapAtTheWidth) {
  const Rect narrow(0, -500, 260, 500);
  auto wrapped = ui::LayOutText(U("one two three four five"), Settings(40, ui::TextAlignmentOptions::TopLeft), narrow);
  const auto lines = Lines(wrapped);
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (const auto& l : lines) joined += l;
  EXPECT_EQ(joined, "onetwothreefourfive");  // words stay whole, spaces are not drawn
  EXPECT_LE(wrapped.width, narrow.width + 1e-3f);
  EXPECT_EQ(wrapped.lineCount, static_cast<int>(lines.size()));

  // Without wrapping only the breaks end lines ("\r\n" counts once).
  auto unwrapped = ui::LayOutText(U("one two three four five\r\nsix"), Settings(40, ui::TextAlignmentOptions::TopLeft, false), narrow);
  // The first line stays whole although it is wider than the rect, which the width check below
  // confirms.
  EXPECT_EQ(Lines(unwrapped), (std::vector<std::string>{"onetwothreefourfive", "six"}));
  EXPECT_GT(unwrapped.width, narrow.width);
  // An empty line still takes its height.
  auto gap = ui::LayOutText(U("a\n\nb"), Settings(40, ui::TextAlignmentOptions::TopLeft), narrow);
  // The blank line has no glyph, so glyph 1 is already the "b". Its baseline lies two line heights
  // below that of the "a".
  EXPECT_NEAR(gap.glyphs[0].pen.y - gap.glyphs[1].pen.y, 2 * Font().lineHeight() * 40, 1e-3f);

  // A word longer than the line is cut between characters.
  auto cut = ui::LayOutText(U("abcdefghijklmnopqrstuvwxyz"), Settings(40, ui::TextAlignmentOptions::TopLeft), Rect(0, 0, 200, 100));
  EXPECT_GE(cut.lineCount, 3);
  EXPECT_LE(cut.width, 200 + 1e-3f);

  // Justified lines reach both edges, except the last.
  auto justified = ui::LayOutText(U("one two three four five six"), Settings(40, ui::TextAlignmentOptions::TopJustified), narrow);
  // Glyphs come in line order, so the first change of baseline ends the first line. What remains
  // is the right edge of its last glyph: the pen position plus the advance scaled to size 40.
  const float firstLineRight = [&] {
    float right = 0;
    for (const auto& g : justified.glyphs) {
      if (g.pen.y != justified.glyphs[0].pen.y) break;
      right = g.pen.x + Font().Glyph(g.codepoint).advance * 40;
    }
    return right;
  }();
  EXPECT_NEAR(firstLineRight, narrow.xMax(), 0.5f);
}

TEST_F(TextTest, PreferredSizesAndAutoSizing) {
  const auto s = Settings(40, ui::TextAlignmentOptions::TopLeft);
  float advance = 0;
  for (char32_t c : U("Hello")) advance += Font().Glyph(c).advance * 40;
  // A width of 0 means no limit: wrapping is on in these settings, yet "Hello" keeps its full
  // advance on one line.
  const Vector2 one = ui::PreferredTextSize(U("Hello"), s, 0);
  EXPECT_NEAR(one.x, advance, 1.0f);  // kerning may move it a little
  // One line is as tall as ascent minus descent, and each further line adds one lineHeight. Two
  // lines therefore measure (ascent - descent + lineHeight) * 40.
  EXPECT_NEAR(one.y, (Font().ascent() - Font().descent()) * 40, 1e-3f);
  const Vector2 two = ui::PreferredTextSize(U("Hello\nHello"), s, 0);
  EXPECT_NEAR(two.x, one.x, 1e-3f);
  EXPECT_NEAR(two.y - one.y, Font().lineHeight() * 40, 1e-3f);
  // Empty text measures zero in both directions; it does not keep the height of a line.
  EXPECT_TRUE(Near(ui::PreferredTextSize(U(""), s, 0), {0, 0}));

  ui::TextSettings autoSize = s;
  autoSize.autoSize = true;
  autoSize.fontSizeMin = 10;
  autoSize.fontSizeMax = 100;
  const Rect box(0, 0, 300, 60);
  const auto fitted = ui::LayOutText(U("A sentence that must fit"), autoSize, box);
  // Strict bounds show that the size was searched for and not merely clamped to the minimum or
  // maximum.
  EXPECT_GT(fitted.fontSize, 10);
  EXPECT_LT(fitted.fontSize, 100);
  EXPECT_LE(fitted.height, box.height + 0.01f);
  // The same text one unit larger, with auto-sizing off, must overflow in height or width.
  // Together with the height check above, this places the fitted size near the largest that fits.
  const auto bigger = ui::LayOutText(U("A sentence that must fit"), [&] {
    ui::TextSettings t = autoSize;
    t.autoSize = false;
    t.fontSize = fitted.fontSize + 1;
    return t;
  }(), box);
  EXPECT_TRUE(bigger.height > box.height || bigger.width > box.width);
}

TEST_F(TextTest, LabelsSizeToTheirTextAndDrawGlyphs) {
  ui::Canvas& canvas = MakeCanvas();
  // Anchors and pivot at 0 put the label's bottom-left corner at (100, 100). The 10 x 10 size is
  // only a placeholder that the fitter replaces.
  auto& label = MakeUi<ui::TextLabel>(canvas.transform(), "money", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 10}});
  label.text = "$1000";
  label.fontSize = 48;
  label.color = Color(1, 0.8f, 0.2f, 1);
  auto& fitter = label.gameObject().AddComponent<ui::ContentSizeFitter>();
  fitter.horizontalFit = ui::FitMode::PreferredSize;
  fitter.verticalFit = ui::FitMode::PreferredSize;
  // The frame has to be drawn before the rect is read, because drawing is what lays the UI out and
  // lets the fitter resize the label.
  const render::Canvas2D& frame = DrawFrame();
  EXPECT_NEAR(label.rectTransform().rect().width, label.preferredWidth(), 1e-3f);
  EXPECT_GT(label.rectTransform().rect().width, 48 * 2);
  // Each quad is two triangles of three vertices, so the five characters of "$1000" give 30.
  ASSERT_EQ(frame.vertices().size(), 5u * 6u);  // one quad per glyph
  ASSERT_FALSE(frame.commands().empty());
  const auto info = render::Textures::Info(frame.commands()[0].texture);
  ASSERT_TRUE(info.has_value());
  // Alpha8 holds one byte per texel, so the scan further down can test every byte as coverage.
  EXPECT_EQ(info->format, render::TextureFormat::Alpha8);
  EXPECT_EQ(frame.vertices()[0].color, label.color);
  // The glyphs are inside the label's rect on the screen.
  for (const auto& v : frame.vertices()) {
    EXPECT_GE(v.position.x, 100 - 1);
    EXPECT_LE(v.position.x, 100 + label.rectTransform().rect().width + 1);
  }
  // Glyph images were rendered into the atlas: some texel is set.
  const auto* texels = render::Textures::Pixels(frame.commands()[0].texture);
  ASSERT_NE(texels, nullptr);
  EXPECT_TRUE(std::any_of(texels->begin(), texels->end(), [](uint8_t a) { return a > 128; }));

  // On a screen of half the size the glyphs are rendered at half the pixel size.
  const auto glyphHeight = [&](const render::Canvas2D& c) {
    float lo = 1e9f, hi = -1e9f;
    // The first six vertices are the quad of the first glyph, the dollar sign.
    for (size_t i = 0; i < 6; ++i) {
      lo = std::min(lo, c.vertices()[i].position.y);
      hi = std::max(hi, c.vertices()[i].position.y);
    }
    return hi - lo;
  };
  // The height has to be taken now: the next DrawFrame replaces the canvas that frame refers to.
  const float full = glyphHeight(frame);
  render::Screen::SetSize(540, 960);
  // Both sides are halved, so the aspect ratio stays the same and the UI scales by 0.5. One pixel
  // of tolerance covers rounding of the glyph image.
  EXPECT_NEAR(glyphHeight(DrawFrame()), full * 0.5f, 1.0f);
}

TEST_F(TextTest, ALabelWhoseTextChangesDrawsOnlyItsNewText) {
  // A count-up rewrites a label every frame; its layout is redone in place each time.
  ui::Canvas& canvas = MakeCanvas();
  auto& label = MakeUi<ui::TextLabel>(canvas.transform(), "count", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 100}});
  label.fontSize = 40;
  // Long and short texts alternate so that glyphs left over from a longer text would show up in
  // the counts. The space in "$1 000" draws nothing, which leaves 5 glyphs from 6 characters.
  // Auto-sizing is switched on for the last two, so a change of mode is covered as well.
  const struct {
    const char* text;
    bool autoSize;
    size_t glyphs;
  } cases[] = {{"$123456", false, 7}, {"$7", false, 2}, {"", false, 0}, {"$1 000", false, 5},
               {"$123456", true, 7}, {"$12", true, 3}};
  for (const auto& c : cases) {
    label.text = c.text;
    label.enableAutoSizing = c.autoSize;
    label.fontSizeMin = 10;
    label.fontSizeMax = 80;
    EXPECT_EQ(DrawFrame().vertices().size(), c.glyphs * 6u) << c.text;
    const ui::TextLayoutResult& layout = label.Layout();
    EXPECT_EQ(layout.glyphs.size(), c.glyphs) << c.text;
    // The same as a layout made afresh, size and box included.
    const auto fresh = ui::LayOutText(U(c.text), label.settings(), label.rectTransform().rect());
    // Both layouts run on the same text, settings and rect, so exact equality is expected even for
    // floats.
    EXPECT_EQ(layout.fontSize, fresh.fontSize) << c.text;
    EXPECT_EQ(layout.width, fresh.width) << c.text;
    EXPECT_EQ(layout.lineCount, fresh.lineCount) << c.text;
  }
}

TEST_F(TextTest, UnusableFontsAreReportedOnceAndDrawNothing) {
  // One file that is absent and one that is present but is not a font: both must end in the same
  // unusable state.
  const char* files[] = {"fonts/missing.ttf", "fonts/LICENSE-DejaVu.txt"};
  for (const char* file : files) {
    auto asset = std::make_unique<ui::FontAsset>();
    asset->file = file;
    ui::FontAsset* f = asset.get();
    Resources::AddAsset(std::string("test/") + file + ".json", std::move(asset));
    // Clearing here leaves only what the validity checks report. Two calls must give one line, so
    // the failure has to be remembered.
    log().Clear();
    EXPECT_FALSE(f->isValid()) << file;
    EXPECT_FALSE(f->isValid()) << file;
    ASSERT_EQ(log().Lines().size(), 1u) << file;
    EXPECT_NE(log().Lines()[0].text.find(file), std::string::npos) << log().Lines()[0].text;
    // Every query on an unusable font still returns a plain result: no glyphs, a null image, an
    // advance of zero.
    const auto r = ui::LayOutText(U("text"), {f, 40}, Rect(0, 0, 100, 100));
    EXPECT_TRUE(r.glyphs.empty());
    EXPECT_EQ(f->Rasterize(U'a', 40), nullptr);
    EXPECT_EQ(f->Advance(U'a'), 0.0f);
    EXPECT_FALSE(f->HasGlyph(U'a'));
  }
}

TEST_F(TextTest, MalformedUtf8DrawsTheReplacementCharacter) {
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape. The byte 0xFF cannot occur in UTF-8, so it becomes one replacement character between
  // the two letters.
  const auto r = ui::LayOutText(U("A\xff" "B"), Settings(40, ui::TextAlignmentOptions::TopLeft), Rect(0, 0, 500, 100));
  ASSERT_EQ(r.glyphs.size(), 3u);
  EXPECT_EQ(r.glyphs[1].codepoint, U'\uFFFD');
}

}  // namespace
}  // namespace cantoss::testing
