#pragma once
// Turns its object at a steady rate: the showcase can on the start screen, coins, pickups.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss {

class Rotator : public Component {
 public:
  // Degrees per second about each local axis.
  Vector3 degreesPerSecond{0.0f, 45.0f, 0.0f};
  // Ignore the time scale (menus keep turning while the game is paused).
  bool unscaledTime = false;

  void Update() override;
};

}  // namespace cantoss
