#pragma once
// Constants::Colors: the UI's named colours (button faces, title backgrounds, the greyed
// text of rewards). Each read parses the colour's hex text again, so a colour is a plain
// value the caller may change freely.
#include "platform/math/Color.h"

namespace cantoss::Constants::Colors {

Color YellowButton();           // #FFB638
Color GreenButton();            // #5EC86B
Color BlueTitleBackground();    // #3E60E4FF
Color GreenTitleBackground();   // #00AD9A
Color PurpleTitleBackground();  // #7D16A6
Color Greyed();                 // RGBA (0.35, 0.35, 0.35, 1)
Color BlueButton();             // #2F88F9
Color Blue();                   // #3E60E4
Color LightBlueButton();        // #4E93E9

}  // namespace cantoss::Constants::Colors
