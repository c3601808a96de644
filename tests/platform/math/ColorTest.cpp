/*
 * Checks colour parsing, formatting, HSV conversion and arithmetic against tables of hand-computed
 * values. Colours hold float components, and Color32 holds the byte form in which parsed results
 * are compared. Parsing and writing are also chained, so text that goes in as eight upper-case
 * digits must come back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "Near.h"
#include "platform/math/Math.h"

namespace cantoss {
namespace {

using test::Near;

// Short forms double each digit: in "#F80" the 8 becomes 0x88, which is 136, not 128. Without an
// alpha digit the colour is opaque.
TEST(ColorUtility, ParsesHexFormsAndNames) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  const Case cases[] = {
      {"#FF8000", {255, 128, 0, 255}},
      {"#ff8000", {255, 128, 0, 255}},
      {"#F80", {255, 136, 0, 255}},
      {"#F808", {255, 136, 0, 136}},
      {"#12345678", {0x12, 0x34, 0x56, 0x78}},
      {"#000000", {0, 0, 0, 255}},
      {"red", {255, 0, 0, 255}},
      {"RED", {255, 0, 0, 255}},
      {"Gray", {128, 128, 128, 255}},
      {"grey", {128, 128, 128, 255}},
      {"yellow", {255, 255, 0, 255}},
      {"orange", {255, 165, 0, 255}},
  };
  for (const Case& c : cases) {
    // Starting from alpha 0 makes a parser that reports success without writing fail on each row.
    Color color = Color::clear();
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
    EXPECT_EQ(Color32(color), c.expected) << c.text;
  }
}

TEST(ColorUtility, RejectsMalformedTextAndLeavesTheColourAlone) {
  // The two explicit lengths keep embedded NULs in the string. The first holds '#', 'F', 'F', NUL,
  // '0', which has the length of a valid four-digit form, so the digit check must refuse it. The
  // second would pass as "red" if the text were read as a C string.
  const std::string cases[] = {"",          "#",        "#12",      "#12345",   "#1234567",
                               "#123456789", "#GG0000", "FF0000",   "#FF0000 ", " red",
                               "reddish",   "re",       "#-12",     "#0x1234",  std::string("#FF\0000", 5),
                               std::string("red\0", 4)};
  // Four different components, so a partial write to any one of them shows.
  const Color before{0.1f, 0.2f, 0.3f, 0.4f};
  for (const std::string& text : cases) {
    Color color = before;
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << '"' << text << '"';
    EXPECT_EQ(color, before) << '"' << text << '"';
  }
}

TEST(ColorUtility, WritesUpperCaseHexOfClampedComponents) {
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1, 0.5f, 0}), "FF8000");
  // Components are clamped before scaling: 2 gives FF and -1 gives 00, while 0.25 * 255 = 63.75
  // rounds to 64, hex 40.
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({2, -1, 0.5f, 0.25f}), "FF008040");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color::clear()), "00000000");
  for (const char* text : {"#1A2B3C4D", "#FFFFFFFF", "#00FF7F80"}) {
    Color color;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(text, color));
    EXPECT_EQ("#" + ColorUtility::ToHtmlStringRGBA(color), text);
  }
}

TEST(Color, HsvConversionsAgreeBothWays) {
  struct Case {
    float h, s, v;
    Color rgb;
  };
  // Hue runs over 0..1. In the last row 0.25 * 6 = 1.5 lies halfway between yellow and green: the
  // minimum is 0.8 * (1 - 0.5) = 0.4 and red is 0.8 * (1 - 0.25) = 0.6.
  const Case cases[] = {
      {0, 1, 1, Color::red()},
      {1.0f / 3, 1, 1, Color::green()},
      {2.0f / 3, 1, 1, Color::blue()},
      {1.0f / 6, 1, 1, {1, 1, 0}},
      {0.5f, 1, 1, Color::cyan()},
      {5.0f / 6, 1, 1, Color::magenta()},
      {0, 0, 0.5f, Color::gray()},
      {0, 0, 0, Color::black()},
      {0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb)) << c.h << " " << c.s << " " << c.v;
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
    EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
    EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
  }
  EXPECT_TRUE(Near(Color::HSVToRGB(1, 1, 1), Color::red()));  // hue wraps
  // The fourth argument decides whether a value above 1 survives or is cut to 1.
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 1, 2, true), {2, 0, 0}));
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 1, 2, false), {1, 0, 0}));
}

TEST(Color, ArithmeticAndEightBitForm) {
  EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.25f, 0.5f));
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.8f) * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_TRUE(Near(Color::white() - Color::red(), {0, 1, 1, 0}));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
  EXPECT_TRUE(Near(Color::Lerp(Color::clear(), Color::white(), 0.5f), {0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Color(), Color(0, 0, 0, 1));
  EXPECT_EQ(Color32(Color(1, 0.5f, -3, 7)), Color32(255, 128, 0, 255));
  EXPECT_EQ(Color(Color32(255, 0, 51, 0)), Color(1, 0, 0.2f, 0));
  // Red takes the highest byte and alpha the lowest.
  EXPECT_EQ(Color32(255, 128, 0, 64).rgba(), 0xFF800040u);
}

}  // namespace
}  // namespace cantoss
