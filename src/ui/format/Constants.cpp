/*
 * Builds each named colour when asked, passing its hex text through one helper that asserts the
 * text parsed; the greyed colour alone is given directly as float channels.
 */
#include "ui/format/Constants.h"

#include <string_view>

#include "platform/engine/Assert.h"

namespace cantoss::Constants::Colors {

namespace {
// #RRGGBB (alpha 1) or #RRGGBBAA.
Color Hex(std::string_view text) {
  Color color;
  const bool parsed = ColorUtility::TryParseHtmlString(text, color);
  CANTOSS_ASSERT(parsed, "a named UI colour has a malformed hex text");
  return color;
}
}  // namespace

Color YellowButton() { return Hex("#FFB638"); }
Color GreenButton() { return Hex("#5EC86B"); }
// The FF alpha spells out what the six-digit form implies, so this equals Blue().
Color BlueTitleBackground() { return Hex("#3E60E4FF"); }
Color GreenTitleBackground() { return Hex("#00AD9A"); }
Color PurpleTitleBackground() { return Hex("#7D16A6"); }
Color Greyed() { return Color(0.35f, 0.35f, 0.35f, 1.0f); }
Color BlueButton() { return Hex("#2F88F9"); }
Color Blue() { return Hex("#3E60E4"); }
Color LightBlueButton() { return Hex("#4E93E9"); }

}  // namespace cantoss::Constants::Colors
