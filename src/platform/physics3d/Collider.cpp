/*
 * Joins a collider to the physics world while it is enabled and answers questions about its body
 * and bounds from the world's record of it. With no record, the answers come from the scene
 * objects instead.
 */
#include "platform/physics3d/Collider.h"

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/detail/WorldImpl.h"

namespace cantoss::physics3d {

void Collider::OnEnable() { PhysicsWorld::Current().AddCollider(*this); }

void Collider::OnDisable() {
  // Find may give no world, and then there is nothing to leave.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (_slot != nullptr) return _slot->body != nullptr ? _slot->body->rb : nullptr;
  // Not in the world (disabled, or telling of its own exit): the body it would join.
  return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  PhysicsWorld* w = PhysicsWorld::Find();
  // With no record to measure, the box has zero size at the Transform's position.
  if (_slot == nullptr || w == nullptr) return {transform().position(), Vector3::zero()};
  return w->impl().BoundsOf(*_slot);
}

CANTOSS_TYPE(Collider) {
  t.Base<Component>();
  t.FullName("cantoss.physics3d.Collider");
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("friction", &Collider::friction);
  t.Field("bounciness", &Collider::bounciness);
}

}  // namespace cantoss::physics3d
