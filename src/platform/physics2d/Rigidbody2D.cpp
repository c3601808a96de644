/*
 * Gives game code one view of a body that may or may not be in the simulation, the choice resting
 * on whether _slot is set. With a slot, reads and writes go to the Box2D body, and the pose
 * setters write the Transform as well. Without one, the pose lives in the Transform and the
 * velocities in fields. Angles are degrees for callers and radians inside. Setters ignore
 * non-finite input, so a bad value leaves the old state.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/detail/World2DImpl.h"

namespace cantoss::physics2d {

using detail::FromB2;
using detail::ToB2;

Vector2 Rigidbody2D::position() const {
  if (_slot != nullptr) return FromB2(_slot->body->GetPosition());
  return detail::ReadPose(transform()).position;
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (!detail::Finite(p)) return;
  p = detail::Sane(p, detail::kWorldLimit);
  if (_slot == nullptr) {
    // The 2D position has no z, so the object's own depth is kept.
    transform().SetPosition(Vector3(p.x, p.y, transform().position().z));
    return;
  }
  _slot->body->SetTransform(ToB2(p), _slot->body->GetAngle());
  _slot->body->SetAwake(true);
  detail::WritePose(*_slot);
}

float Rigidbody2D::rotation() const {
  if (_slot != nullptr) return _slot->body->GetAngle() * Mathf::Rad2Deg;
  return detail::ReadPose(transform()).angle * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  degrees = std::clamp(degrees, -1e7f, 1e7f);
  if (_slot == nullptr) {
    // This replaces the whole rotation, so a tilt about x or y is lost here too.
    transform().SetRotation(Quaternion::Euler(0, 0, degrees));
    return;
  }
  _slot->body->SetTransform(_slot->body->GetPosition(), degrees * Mathf::Deg2Rad);
  _slot->body->SetAwake(true);
  detail::WritePose(*_slot);
}

Vector2 Rigidbody2D::velocity() const {
  if (_slot == nullptr) return _velocity;
  if (_slot->body->GetType() == b2_staticBody) return Vector2::zero();
  return FromB2(_slot->body->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!detail::Finite(v)) return;
  v = detail::Sane(v, detail::kMaxSpeed);
  // Frozen axes are cleared before the value is stored or applied: (3, 4) with FreezePositionX
  // becomes (0, 4).
  if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  if (_slot == nullptr) {
    _velocity = v;
    return;
  }
  _slot->body->SetLinearVelocity(ToB2(v));
  // Stopping a body is no reason to wake it; a zero velocity leaves a sleeper asleep.
  if (v.sqrMagnitude() > 0) _slot->body->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
  const float radians = _slot != nullptr ? _slot->body->GetAngularVelocity() : _angularVelocity;
  return radians * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  // The limit applies after conversion, so it is in radians per second; 90 degrees per second
  // becomes about 1.571.
  float w = std::clamp(degreesPerSecond * Mathf::Deg2Rad, -detail::kMaxSpeed, detail::kMaxSpeed);
  if (HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation)) w = 0;
  if (_slot == nullptr) {
    _angularVelocity = w;
    return;
  }
  _slot->body->SetAngularVelocity(w);
  if (w != 0) _slot->body->SetAwake(true);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Unlike a velocity, a push on a body outside the world is dropped, not kept for later.
  if (_slot == nullptr || bodyType != RigidbodyType2D::Dynamic || !detail::Finite(force)) return;
  force = detail::Sane(force, detail::kMaxPush);
  if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX)) force.x = 0;
  if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY)) force.y = 0;
  // A push wholly along frozen axes ends here, before it could wake the body.
  if (force.sqrMagnitude() == 0) return;
  if (mode == ForceMode2D::Impulse) {
    // Acts at once: an impulse of 6 on a mass of 2 adds 3 m/s. As a force, 6 would add 0.06 m/s
    // over a 0.02 s step, before drag.
    _slot->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    _slot->body->ApplyForceToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (_slot == nullptr || bodyType != RigidbodyType2D::Dynamic || torque == 0 || !std::isfinite(torque)) return;
  torque = std::clamp(torque, -detail::kMaxPush, detail::kMaxPush);
  if (HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation)) return;
  if (mode == ForceMode2D::Impulse) {
    _slot->body->ApplyAngularImpulse(torque, true);
  } else {
    _slot->body->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::MovePosition(Vector2 p) {
  if (!detail::Finite(p)) return;
  // Only a request is kept here, with or without a slot; a second call before it is used replaces
  // the first.
  _movePosition = detail::Sane(p, detail::kWorldLimit);
  _hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  _moveRotation = std::clamp(degrees, -1e7f, 1e7f) * Mathf::Deg2Rad;
  _hasMoveRotation = true;
}

float Rigidbody2D::inertia() const {
  if (_slot == nullptr) return 0.0f;
  // Box2D gives it about the body's origin.
  const b2Body* b = _slot->body;
  // Parallel axis theorem: a mass of 2 with its centre 0.5 from the origin and 0.9 about the
  // origin gives 0.9 - 2 * 0.25 = 0.4.
  return b->GetInertia() - b->GetMass() * b->GetLocalCenter().LengthSquared();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  return _slot != nullptr ? FromB2(_slot->body->GetWorldCenter()) : position();
}

bool Rigidbody2D::IsSleeping() const { return _slot != nullptr && !_slot->body->IsAwake(); }
void Rigidbody2D::Sleep() {
  // Box2D clears the velocities and pending forces of a body put to sleep, so WakeUp does not
  // bring its motion back.
  if (_slot != nullptr) _slot->body->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (_slot != nullptr) _slot->body->SetAwake(true);
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Current().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveBody(*this);
}

CANTOSS_TYPE(Rigidbody2D) {
  t.Base<Component>();
  t.FullName("cantoss.physics2d.Rigidbody2D");
  t.Enum<RigidbodyType2D>({{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
  // The values are bits: FreezePosition is 1 + 2 and FreezeAll is 1 + 2 + 4.
  t.Enum<RigidbodyConstraints2D>({{"None", 0}, {"FreezePositionX", 1}, {"FreezePositionY", 2}, {"FreezePosition", 3},
                                  {"FreezeRotation", 4}, {"FreezeAll", 7}});
  t.Field("bodyType", &Rigidbody2D::bodyType);
  t.Field("mass", &Rigidbody2D::mass);
  t.Field("gravityScale", &Rigidbody2D::gravityScale);
  t.Field("drag", &Rigidbody2D::drag);
  t.Field("angularDrag", &Rigidbody2D::angularDrag);
  t.Field("constraints", &Rigidbody2D::constraints);
  t.Method("WakeUp", &Rigidbody2D::WakeUp);
  t.Method("Sleep", &Rigidbody2D::Sleep);
}

}  // namespace cantoss::physics2d
