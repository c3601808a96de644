#pragma once
// RelativeJoint2D: holds its object's Rigidbody2D at an offset from another body (or from a
// fixed point of the world when connectedBody is empty): linearOffset in the connected
// body's axes, angularOffset as the difference of their angles. It pulls with at most
// maxForce and maxTorque, closing correctionFactor of the remaining error each step, so a
// strong push can still move the body and it comes back.
//
// With autoConfigureOffset the offsets are taken from where the two bodies stand when the
// joint first takes hold (and written into the fields); set them yourself afterwards at
// will. The fields are read at every step. The joint holds only while both bodies are in
// the world; it takes hold again when they come back.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::physics2d {

class PhysicsWorld2D;
class Rigidbody2D;

namespace detail {
struct JointSlot2D;
}

class RelativeJoint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  Vector2 linearOffset;        // metres, in the connected body's axes
  float angularOffset = 0.0f;  // radians: this body's angle minus the connected body's
  float maxForce = 10000.0f;   // newtons
  float maxTorque = 10000.0f;  // newton metres
  float correctionFactor = 0.3f;  // 0..1
  bool autoConfigureOffset = true;
  bool enableCollision = false;  // whether the two bodies still collide with each other

  // The Rigidbody2D of this object (the joint needs one).
  Rigidbody2D* attachedRigidbody() const;
  // True while the joint holds in the world.
  bool isHolding() const;

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  detail::JointSlot2D* _slot = nullptr;
};

}  // namespace cantoss::physics2d
