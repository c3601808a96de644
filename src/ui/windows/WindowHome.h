#pragma once
// WindowHome: the home screen of the game's first scene. A plain window; what its buttons
// do is scene wiring.
#include "ui/windows/WindowBase.h"

namespace cantoss {

class WindowHome : public WindowBase {};

}  // namespace cantoss
