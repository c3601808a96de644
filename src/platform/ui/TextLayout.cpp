/*
 * Places decoded text as glyphs in a rect and measures the size it would like. LayOutText turns
 * away a missing font or empty text, then runs LayOutAt once, or repeatedly in a binary search
 * when auto-sizing. LayOutAt breaks the text into lines, sets the glyphs line by line with the
 * first baseline at 0, and moves them all vertically once the total extent is known.
 * PreferredTextSize uses the same line breaker but places nothing. Both work in one line list per
 * thread, whose contents last only until the next BreakLines.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/FontAsset.h"

namespace cantoss::ui {

HorizontalAlignment HorizontalPart(TextAlignmentOptions code) {
  // Keeps the low byte: 514 is 512 + 2, which leaves 2, Center. Bits 64 and 128 are not looked at,
  // so alone they read as Left.
  const auto bits = static_cast<int32_t>(code) & 0xFF;
  for (int32_t b = 1; b <= 32; b <<= 1) {
    if ((bits & b) != 0) return static_cast<HorizontalAlignment>(b);
  }
  return HorizontalAlignment::Left;
}

VerticalAlignment VerticalPart(TextAlignmentOptions code) {
  // Keeps the second byte: 514 leaves 512, Middle.
  const auto bits = static_cast<int32_t>(code) & 0xFF00;
  for (int32_t b = 256; b <= 8192; b <<= 1) {
    if ((bits & b) != 0) return static_cast<VerticalAlignment>(b);
  }
  return VerticalAlignment::Top;
}

namespace {

constexpr float kFitSlack = 0.01f;  // local units; rounding in sums must not force a wrap

// Holds indices, not characters, so it has meaning only beside the string it was broken from. The
// range may still contain trailing spaces and '\r', which width and gaps leave out.
struct Line {
  size_t begin = 0, end = 0;  // into the text; end excluded
  float width = 0;            // advance, trailing spaces excluded
  int gaps = 0;               // spaces between words, for justification
  bool paragraphEnd = false;  // ends at a line break or the end of the text
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

float Advance(FontAsset& font, char32_t prev, char32_t c, float size) {
  // A tab is as wide as one space; there are no tab stops.
  float a = font.Advance(c == U'\t' ? U' ' : c) * size;
  // prev is 0 at the start of a line, where there is no pair to kern.
  if (prev != 0) a += font.Kerning(prev, c) * size;
  return a;
}

void Measure(const std::u32string& t, FontAsset& font, float size, Line& line) {
  size_t end = line.end;
  while (end > line.begin && IsSpace(t[end - 1])) --end;
  float pen = 0;
  char32_t prev = 0;
  line.gaps = 0;
  for (size_t i = line.begin; i < end; ++i) {
    if (t[i] == U'\r') continue;
    // Counts a run of spaces once, at its first space, and leaves out spaces that open the line:
    // "a  b c" has 2 gaps.
    if (IsSpace(t[i]) && i > line.begin && !IsSpace(t[i - 1])) ++line.gaps;
    pen += Advance(font, prev, t[i], size);
    prev = t[i];
  }
  line.width = pen;
}

// maxWidth <= 0: break at line breaks only. Into lines, cleared first.
void BreakLines(const std::u32string& t, FontAsset& font, float size, float maxWidth, std::vector<Line>& lines) {
  lines.clear();
  size_t begin = 0;
  size_t lastSpace = std::u32string::npos;
  float pen = 0;
  char32_t prev = 0;
  auto push = [&](size_t b, size_t e, bool paragraphEnd) {
    Line l;
    l.begin = b;
    l.end = e;
    l.paragraphEnd = paragraphEnd;
    Measure(t, font, size, l);
    lines.push_back(l);
  };
  // With characters 10 wide and maxWidth 35, "ab cd" reaches 30 after the space; 'c' would make
  // 40, so "ab" is pushed and the scan restarts at 'c', giving two lines of width 20.
  for (size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (c == U'\r') continue;
    if (c == U'\n') {
      push(begin, i, true);
      begin = i + 1;
      pen = 0;
      prev = 0;
      lastSpace = std::u32string::npos;
      continue;
    }
    const float advance = Advance(font, prev, c, size);
    // Spaces never start a wrap, so they may hang past the edge. The test i > begin puts at least
    // one character on a line before it can be cut, which keeps the loop moving when the width is
    // less than one character.
    if (maxWidth > 0 && !IsSpace(c) && i > begin && pen + advance > maxWidth + kFitSlack) {
      size_t next = i;
      if (lastSpace != std::u32string::npos) {
        push(begin, lastSpace, false);
        next = lastSpace;
      } else {
        push(begin, i, false);
      }
      while (next < t.size() && IsSpace(t[next])) ++next;
      begin = next;
      pen = 0;
      prev = 0;
      // The old space now lies before begin; kept, it would make the next overflow end its line
      // before the line starts.
      lastSpace = std::u32string::npos;
      i = begin - 1;  // measure the carried-over word again on its new line
      continue;
    }
    if (IsSpace(c)) lastSpace = i;
    pen += advance;
    prev = c;
  }
  // Runs even when nothing is left, so "a\n" gives two lines, the second empty, and the list holds
  // at least one line for the callers that subtract 1 from its size.
  push(begin, t.size(), true);
}

// The lines of one layout or measure: kept per thread, so laying out text that changes every
// frame reuses them instead of allocating.
std::vector<Line>& ScratchLines() {
  thread_local std::vector<Line> lines;
  return lines;
}

float LineAdvance(FontAsset& font, const TextSettings& s, float size) {
  // A lineSpacing of 10 at size 36 adds 3.6 units to the font's own line height.
  return font.lineHeight() * size + s.lineSpacing * size / 100.0f;
}

// An empty layout at the size, keeping the glyph list's buffer.
void Reset(TextLayoutResult& out, float size) {
  out.glyphs.clear();
  out.fontSize = size;
  out.lineCount = 0;
  out.ink = Rect();
  out.width = 0;
  out.height = 0;
}

// Into out, whose glyph list is reused.
void LayOutAt(const std::u32string& t, const TextSettings& s, const Rect& rect, float size, TextLayoutResult& out) {
  Reset(out, size);
  // Not tested here: LayOutText has already returned if the font is null or not valid.
  FontAsset& font = *s.font;
  std::vector<Line>& lines = ScratchLines();
  BreakLines(t, font, size, s.wrap ? rect.width : 0.0f, lines);
  const float ascent = font.ascent() * size, descent = font.descent() * size;
  const float step = LineAdvance(font, s, size);
  const int n = static_cast<int>(lines.size());
  out.lineCount = n;
  // descent is negative, below the baseline, so subtracting it adds. With ascent 36, descent -9,
  // step 50 and 3 lines, the height is 45 + 100 = 145.
  out.height = ascent - descent + static_cast<float>(n - 1) * step;
  const HorizontalAlignment h = HorizontalPart(s.alignment);

  // Place with the first baseline at y = 0, then move every glyph vertically.
  float inkMinX = Mathf::Infinity, inkMaxX = Mathf::NegativeInfinity;
  float inkMinY = Mathf::Infinity, inkMaxY = Mathf::NegativeInfinity;
  for (int li = 0; li < n; ++li) {
    const Line& line = lines[static_cast<size_t>(li)];
    out.width = std::max(out.width, line.width);
    const float baseline = -static_cast<float>(li) * step;
    float x = rect.xMin();
    float extra = 0;
    const bool spread = (h == HorizontalAlignment::Flush || (h == HorizontalAlignment::Justified && !line.paragraphEnd));
    if (h == HorizontalAlignment::Center) x += (rect.width - line.width) * 0.5f;
    if (h == HorizontalAlignment::Right) x += rect.width - line.width;
    if (spread && line.gaps > 0 && line.width < rect.width) extra = (rect.width - line.width) / static_cast<float>(line.gaps);
    const size_t first = out.glyphs.size();
    float lineInkMin = Mathf::Infinity, lineInkMax = Mathf::NegativeInfinity;
    float pen = x;
    char32_t prev = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = t[i];
      if (c == U'\r') continue;
      pen += prev != 0 ? font.Kerning(prev, c) * size : 0.0f;
      const FontAsset::GlyphMetrics& g = font.Glyph(IsSpace(c) ? U' ' : c);
      if (IsSpace(c)) {
        // Must stay the same test as the gap count in Measure, or the shares would not add up to
        // the width. A trailing run takes a share too, but no glyph follows it.
        if (i > line.begin && !IsSpace(t[i - 1])) pen += extra;
      } else if (c >= 0x20 && g.ink.width > 0) {
        out.glyphs.push_back({c, Vector2(pen, baseline), size});
        lineInkMin = std::min(lineInkMin, pen + g.ink.xMin() * size);
        lineInkMax = std::max(lineInkMax, pen + g.ink.xMax() * size);
        inkMinY = std::min(inkMinY, baseline + g.ink.yMin() * size);
        inkMaxY = std::max(inkMaxY, baseline + g.ink.yMax() * size);
      }
      pen += g.advance * size;
      prev = c;
    }
    // The line was set from the left edge and is now moved by its ink: ink from 4 to 64 about a
    // centre of 100 shifts by 66, to 70..130. A line with no ink still has its infinite bounds,
    // fails the test and stays put.
    if (h == HorizontalAlignment::Geometry && lineInkMax > lineInkMin) {
      const float shift = rect.center().x - (lineInkMin + lineInkMax) * 0.5f;
      for (size_t k = first; k < out.glyphs.size(); ++k) out.glyphs[k].pen.x += shift;
      lineInkMin += shift;
      lineInkMax += shift;
    }
    inkMinX = std::min(inkMinX, lineInkMin);
    inkMaxX = std::max(inkMaxX, lineInkMax);
  }

  const float lastBaseline = -static_cast<float>(n - 1) * step;
  const float centre = rect.center().y;
  float firstBaseline = rect.yMax() - ascent;
  switch (VerticalPart(s.alignment)) {
    case VerticalAlignment::Top: break;
    // Solves for the last line: with yMin 0, descent -9 and lastBaseline -100 the first baseline
    // is 109, which puts the last one at 9 and its descender at 0.
    case VerticalAlignment::Bottom: firstBaseline = rect.yMin() - descent - lastBaseline; break;
    case VerticalAlignment::Baseline: firstBaseline = centre; break;
    case VerticalAlignment::Capline: firstBaseline = centre - (font.capHeight() * size + lastBaseline) * 0.5f; break;
    case VerticalAlignment::Midline:
      if (inkMaxY > inkMinY) {
        // The ink was measured with the first baseline at 0, so its middle is the offset to
        // cancel: ink from -8 to 28 about a centre of 50 gives 40, and lands on 32..68.
        firstBaseline = centre - (inkMinY + inkMaxY) * 0.5f;
        break;
      }
      // Text without ink, such as only spaces, has no extent to centre and is placed by its line
      // boxes.
      [[fallthrough]];
    case VerticalAlignment::Middle: firstBaseline = centre + out.height * 0.5f - ascent; break;
  }
  for (PlacedGlyph& g : out.glyphs) g.pen.y += firstBaseline;
  if (inkMaxX > inkMinX && inkMaxY > inkMinY) {
    out.ink = Rect::MinMaxRect(inkMinX, inkMinY + firstBaseline, inkMaxX, inkMaxY + firstBaseline);
  }
}

}  // namespace

TextLayoutResult LayOutText(const std::u32string& text, const TextSettings& settings, const Rect& rect) {
  TextLayoutResult out;
  LayOutText(text, settings, rect, out);
  return out;
}

void LayOutText(const std::u32string& text, const TextSettings& settings, const Rect& rect, TextLayoutResult& out) {
  if (settings.font == nullptr || !settings.font->isValid() || text.empty()) {
    Reset(out, settings.fontSize);
    return;
  }
  if (!settings.autoSize) {
    LayOutAt(text, settings, rect, settings.fontSize, out);
    return;
  }
  // Largest whole size that fits; the smallest when none does. The trials are laid out in
  // out itself: the last one is redone at the size chosen.
  int lo = static_cast<int>(std::ceil(std::max(1.0f, settings.fontSizeMin)));
  // If no whole size lies in the range, or the bounds are swapped, the minimum rounded up is used:
  // 18.5 to 18.9 gives 19 for both ends.
  int hi = std::max(lo, static_cast<int>(std::floor(settings.fontSizeMax)));
  auto fits = [&](int size) {
    LayOutAt(text, settings, rect, static_cast<float>(size), out);
    return out.height <= rect.height + kFitSlack && out.width <= rect.width + kFitSlack;
  };
  // Relies on every size below a fitting one fitting too. lo itself is not tried, which is how the
  // smallest size wins when nothing fits.
  while (lo < hi) {
    // Rounds up: with lo 18 and hi 19, rounding down would try 18 again and, if it fits, never
    // end.
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  LayOutAt(text, settings, rect, static_cast<float>(lo), out);
}

Vector2 PreferredTextSize(const std::u32string& text, const TextSettings& settings, float wrapWidth) {
  if (settings.font == nullptr || !settings.font->isValid() || text.empty()) return Vector2::zero();
  FontAsset& font = *settings.font;
  // The measure is taken at fontSize even when autoSize is on.
  const float size = settings.fontSize;
  std::vector<Line>& lines = ScratchLines();
  float width = 0;
  BreakLines(text, font, size, 0, lines);
  // The widest line has to be read now, since the wrapped pass below refills the same list.
  for (const Line& l : lines) width = std::max(width, l.width);
  BreakLines(text, font, size, settings.wrap ? wrapWidth : 0.0f, lines);
  const float height = (font.ascent() - font.descent()) * size +
                       static_cast<float>(lines.size() - 1) * LineAdvance(font, settings, size);
  return {width, height};
}

}  // namespace cantoss::ui
