/*
 * Checks the colour constants against their expected red, green, blue and alpha bytes, and one
 * grey against floats.
 */
#include "ui/format/Constants.h"

#include <gtest/gtest.h>

namespace cantoss {
namespace {

TEST(ConstantsColors, ReadTheirHexTexts) {
  struct Case {
    const char* name;
    // The colours are functions, so the table holds their addresses and the loop calls them.
    Color (*read)();
    Color32 expected;
  };
  const Case cases[] = {
      {"YellowButton", Constants::Colors::YellowButton, {0xFF, 0xB6, 0x38, 0xFF}},
      {"GreenButton", Constants::Colors::GreenButton, {0x5E, 0xC8, 0x6B, 0xFF}},
      {"BlueTitleBackground", Constants::Colors::BlueTitleBackground, {0x3E, 0x60, 0xE4, 0xFF}},
      {"GreenTitleBackground", Constants::Colors::GreenTitleBackground, {0x00, 0xAD, 0x9A, 0xFF}},
      {"PurpleTitleBackground", Constants::Colors::PurpleTitleBackground, {0x7D, 0x16, 0xA6, 0xFF}},
      {"BlueButton", Constants::Colors::BlueButton, {0x2F, 0x88, 0xF9, 0xFF}},
      {"Blue", Constants::Colors::Blue, {0x3E, 0x60, 0xE4, 0xFF}},
      {"LightBlueButton", Constants::Colors::LightBlueButton, {0x4E, 0x93, 0xE9, 0xFF}},
  };
  for (const Case& c : cases) {
    // Converts the bytes to the type that read() returns, so that two Colors are compared.
    const Color expected = c.expected;
    EXPECT_EQ(c.read(), expected) << c.name << " is " << c.read();
  }
  // Kept out of the byte table: 0.35 × 255 is 89.25, which no byte can hold.
  EXPECT_EQ(Constants::Colors::Greyed(), Color(0.35f, 0.35f, 0.35f, 1.0f));
}

}  // namespace
}  // namespace cantoss
