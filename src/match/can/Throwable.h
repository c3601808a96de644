#pragma once
// Throwable: the match's can. The launcher flings it along the table; each frame it then
// watches its own speed and, once the can has crept to a halt, freezes it and raises
// onCanStop, exactly once per throw. The revive spot puts it back at its start point.
//
// Life of one throw:
//   at rest, not thrown (kinematic, held by the launcher)
//   -> Fling: thrown, in grace (graceTimer seconds without a stop test)
//   -> thrown and tested each frame: while slower than minimumSpeedMagnitude its linear
//      drag grows, so a creeping can comes to rest within a second or so
//   -> stopped: speed exactly 0 (the physics body fell asleep), frozen, onCanStop raised,
//      still thrown
//   -> ResetPosition on the revive spot: at rest, not thrown.
// A can that falls into a revive volume goes straight from thrown to reset.
#include <limits>

#include "match/can/FloatReference.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Math.h"
#include "platform/physics3d/Rigidbody.h"

namespace cantoss {

class Throwable : public Component {
 public:
  // Metres per second below which the can counts as slow and its drag starts growing.
  FloatReference minimumSpeedMagnitude{1.2f};
  // Linear drag added per second of game time while the can is slow (per second squared).
  float dragIncrementLinearIncreaseFactor = 16.0f;
  // Seconds after a fling during which no stop test is made (the can is still getting up
  // to speed, or lies still for an instant after a zero-force throw).
  float graceTimer = 1.0f;
  // Raised once per throw, in the Update phase, when the can has come to rest and been frozen.
  Event<> onCanStop;

  // The can's physics body (scene data; the Rigidbody on the can itself when not set).
  physics3d::Rigidbody* Body() const;
  // Flung and not reset since.
  bool IsThrown() const { return _isThrown; }

  // Throws the can: its velocity changes by force (metres per second, independent of its
  // mass). Ignored on a can that has stopped and been frozen but not yet reset; on a can
  // still moving it adds to the motion.
  void Fling(Vector3 force);
  void RestartTimer();
  void SetUnthrown();
  // Back to the world rotation the can had when it first ran.
  void SetInitialRotation();

  struct Registration;

 public:
  void Start() override;
  void Update() override;

 private:
  mutable Ref<physics3d::Rigidbody> _body;
  bool _isThrown = false;
  // Grace seconds left; effectively forever until the first fling.
  float _moveTimer = std::numeric_limits<float>::max();
  Quaternion _globalInitialRotation;
};

}  // namespace cantoss
