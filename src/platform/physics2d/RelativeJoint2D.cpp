/*
 * Puts the joint into the physics world while it is enabled and exposes its fields by name; the
 * Box2D joint itself is made, dropped and fed from those fields in PhysicsWorld2D::SyncScene, so
 * edits take effect at the next sync.
 */
#include "platform/physics2d/RelativeJoint2D.h"

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/physics2d/detail/World2DImpl.h"

namespace cantoss::physics2d {

Rigidbody2D* RelativeJoint2D::attachedRigidbody() const {
  Rigidbody2D* rb = GetComponent<Rigidbody2D>();
  // A disabled Rigidbody2D counts as none, which makes SyncScene let the joint go until the body
  // is enabled again.
  return rb != nullptr && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool RelativeJoint2D::isHolding() const { return _slot != nullptr && _slot->joint != nullptr; }

void RelativeJoint2D::OnEnable() { PhysicsWorld2D::Current().AddJoint(*this); }

void RelativeJoint2D::OnDisable() {
  // Find rather than Current, so that disabling does not make a world just to leave it.
  if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveJoint(*this);
}

CANTOSS_TYPE(RelativeJoint2D) {
  t.Base<Component>();
  t.FullName("cantoss.physics2d.RelativeJoint2D");
  t.Field("connectedBody", &RelativeJoint2D::connectedBody);
  t.Field("linearOffset", &RelativeJoint2D::linearOffset);
  t.Field("angularOffset", &RelativeJoint2D::angularOffset);
  t.Field("maxForce", &RelativeJoint2D::maxForce);
  t.Field("maxTorque", &RelativeJoint2D::maxTorque);
  t.Field("correctionFactor", &RelativeJoint2D::correctionFactor);
  t.Field("autoConfigureOffset", &RelativeJoint2D::autoConfigureOffset);
  t.Field("enableCollision", &RelativeJoint2D::enableCollision);
}

}  // namespace cantoss::physics2d
