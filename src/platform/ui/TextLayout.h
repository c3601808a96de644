#pragma once
// Text layout for labels: line breaking, word wrapping, alignment and auto-sizing, in the
// label's local units (the rect is the label's rect(), y up). Pure: no drawing, no engine.
//
// Lines end at '\n' (a "\r\n" pair counts once) and, with wrapping, before the word that
// would cross the rect's right edge; a word wider than the whole line is cut between
// characters. Spaces at the end of a wrapped line take no width.
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/TextAlignment.h"

namespace cantoss::ui {
class FontAsset;
}  // namespace cantoss::ui

namespace cantoss::ui {

struct TextSettings {
  FontAsset* font = nullptr;
  float fontSize = 36;  // em, in local units
  TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
  bool wrap = true;
  // Extra distance between baselines, in hundredths of an em (0: the font's own spacing).
  float lineSpacing = 0;
  // Picks the largest size in [fontSizeMin, fontSizeMax] (whole units) whose text fits the
  // rect; fontSize is then ignored.
  bool autoSize = false;
  float fontSizeMin = 18, fontSizeMax = 72;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  Vector2 pen;  // where the glyph's pen sits on its baseline, local units
  float size = 0;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // the drawable characters (no spaces or breaks)
  float fontSize = 0;               // the size used (after auto-sizing)
  int lineCount = 0;
  Rect ink;                         // around the drawn glyphs; zero when nothing is drawn
  float width = 0;                  // widest line's advance
  float height = 0;                 // first line's ascender to last line's descender
};

TextLayoutResult LayOutText(const std::u32string& text, const TextSettings& settings, const Rect& rect);
// The same into out, whose glyph list is reused: a label whose text changes every frame (a
// count-up) lays out without allocating.
void LayOutText(const std::u32string& text, const TextSettings& settings, const Rect& rect, TextLayoutResult& out);

// Width of the text on unbroken lines (its widest line), and its height when wrapped to
// wrapWidth (no wrapping when wrapWidth <= 0 or settings.wrap is false). Empty text is 0 x 0.
Vector2 PreferredTextSize(const std::u32string& text, const TextSettings& settings, float wrapWidth);

}  // namespace cantoss::ui
