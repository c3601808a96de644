#pragma once
// Moves a physics body after a destination (the point under the finger, from a DragUpdater
// on the same object), so the body still collides with what is in its way. Each physics
// step while chasing, a dynamic body gets the velocity that closes the wanted share of the
// gap in that step; a kinematic body is moved there with MovePosition; an object without a
// Rigidbody has its Transform moved.
//
// damping < 0 (the default) closes the whole gap each step; otherwise the share closed per
// step is 1 - exp(-damping * 0.02), so higher is snappier (10 closes about a fifth a step).
// When the chase ends the body stops dead, unless keepVelocityOnStop lets it fly on.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::touch {

class RigidbodyChaser : public Component {
 public:
  float damping = -1.0f;
  bool keepVelocityOnStop = false;

  void SetDestination(Vector3 worldPosition);
  void StopChasing();
  bool isChasing() const { return _chasing; }
  Vector3 destination() const { return _destination; }

 public:
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  Vector3 _destination;
  bool _chasing = false;
};

}  // namespace cantoss::touch
