#pragma once
// Alignment codes of text labels: one horizontal bit or-ed with one vertical bit, the
// numbering the game's data uses (514 centres both ways, 4097 is left on the midline).
//
//   horizontal  Left 1, Center 2, Right 4, Justified 8, Flush 16, CenterGeoAligned 32
//   vertical    Top 256, Middle 512, Bottom 1024, Baseline 2048, Midline 4096, Capline 8192
//
//   code   name            code   name            code   name
//    257   TopLeft          258   Top              260   TopRight
//    513   Left             514   Center           516   Right
//   1025   BottomLeft      1026   Bottom          1028   BottomRight
//   2049   BaselineLeft    2050   Baseline        2052   BaselineRight
//   4097   MidlineLeft     4098   Midline         4100   MidlineRight
//   8193   CaplineLeft     8194   Capline         8196   CaplineRight
//   (+8 Justified, +16 Flush, +32 CenterGeoAligned on any row: 264, 520, 4104, ...)
//
// What the vertical modes measure:
//   Top       the first line's ascender touches the top of the rect
//   Middle    the lines' boxes (first ascender to last descender) are centred
//   Bottom    the last line's descender touches the bottom
//   Baseline  the first line's baseline sits on the rect's horizontal centre line
//   Midline   the ink of the glyphs (their drawn extent, not the font's boxes) is centred,
//             so "ace" and "Ace" both look centred
//   Capline   the span from the first line's cap height to the last baseline is centred
// Horizontally, Justified spreads the words of every line but the last (and of lines that
// end in a line break) across the width; Flush spreads every line; CenterGeoAligned centres
// each line's ink rather than its advance.
// A code with no horizontal bit reads as Left, one with no vertical bit as Top.
#include <cstdint>

namespace cantoss::ui {

enum class TextAlignmentOptions : int32_t {
  TopLeft = 257, Top = 258, TopRight = 260, TopJustified = 264, TopFlush = 272, TopGeoAligned = 288,
  Left = 513, Center = 514, Right = 516, Justified = 520, Flush = 528, CenterGeoAligned = 544,
  BottomLeft = 1025, Bottom = 1026, BottomRight = 1028, BottomJustified = 1032, BottomFlush = 1040,
  BottomGeoAligned = 1056,
  BaselineLeft = 2049, Baseline = 2050, BaselineRight = 2052, BaselineJustified = 2056,
  BaselineFlush = 2064, BaselineGeoAligned = 2080,
  MidlineLeft = 4097, Midline = 4098, MidlineRight = 4100, MidlineJustified = 4104,
  MidlineFlush = 4112, MidlineGeoAligned = 4128,
  CaplineLeft = 8193, Capline = 8194, CaplineRight = 8196, CaplineJustified = 8200,
  CaplineFlush = 8208, CaplineGeoAligned = 8224,
};

enum class HorizontalAlignment : int32_t { Left = 1, Center = 2, Right = 4, Justified = 8, Flush = 16, Geometry = 32 };
enum class VerticalAlignment : int32_t { Top = 256, Middle = 512, Bottom = 1024, Baseline = 2048, Midline = 4096, Capline = 8192 };

// The horizontal and vertical parts of a code (the lowest bit set of each part wins).
HorizontalAlignment HorizontalPart(TextAlignmentOptions code);
VerticalAlignment VerticalPart(TextAlignmentOptions code);

// Anchor of a child block inside a layout group, read row by row from the top-left.
enum class TextAnchor : int32_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

}  // namespace cantoss::ui
