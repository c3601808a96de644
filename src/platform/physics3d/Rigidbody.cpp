/*
 * Records what game code asks of a body, without calling Bullet. Velocity changes are written into
 * the body's own fields at once, while forces, torques, move targets and sleep or wake requests
 * are stored with flags for the world, a friend class, to pick up at a physics step. Enabling and
 * disabling hand the body to the world and take it back. Non-finite input is dropped before it can
 * reach the simulation, and the type table at the end exposes the fields to the engine.
 */
#include "platform/physics3d/Rigidbody.h"

#include <cmath>

#include "platform/engine/Registration.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/detail/BodyMath.h"

namespace cantoss::physics3d {

using detail::AngularFactor;
using detail::Finite;
using detail::LinearFactor;
using detail::SafeMass;

void Rigidbody::OnEnable() { PhysicsWorld::Current().AddBody(*this); }

// Uses Find rather than Current, so that a body disabled during shutdown does not bring a new
// world into being.
void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(*this);
}

// Clears the opposite request, so of a Sleep and a Wake made before the same step the later one
// wins.
void Rigidbody::Wake() {
  _sleeping = false;
  _wakeRequested = true;
  _sleepRequested = false;
}

// Unlike a zero force, a zero velocity still wakes the body.
void Rigidbody::SetVelocity(Vector3 v) {
  if (isKinematic || !Finite(v)) return;
  _velocity = v;
  Wake();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (isKinematic || !Finite(w)) return;
  _angularVelocity = w;
  Wake();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic || force == Vector3::zero() || !Finite(force)) return;
  const Vector3 free = LinearFactor(constraints);
  switch (mode) {
    case ForceMode::Force:
      _pendingForce += force;
      _hasPendingForce = true;
      break;
    case ForceMode::Acceleration:
      // Stored as newtons so that it shares one sum with Force: 3 m/s^2 on 2 kg adds 6 N.
      _pendingForce += force * SafeMass(mass);
      _hasPendingForce = true;
      break;
    case ForceMode::Impulse:
      // Needs no step length, so it lands at once: 6 N s on 2 kg adds 3 m/s on the free axes.
      _velocity += Vector3::Scale(force / SafeMass(mass), free);
      break;
    case ForceMode::VelocityChange:
      _velocity += Vector3::Scale(force, free);
      break;
  }
  Wake();
}

// Turns the force by the pose the world holds, so a Transform rotated since the last sync does not
// count yet.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(_rotation * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic || torque == Vector3::zero() || !Finite(torque)) return;
  switch (mode) {
    case ForceMode::Force:
      _pendingTorque += torque;
      break;
    case ForceMode::Acceleration:
      _pendingAngularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      _pendingTorqueImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      _angularVelocity += Vector3::Scale(torque, AngularFactor(constraints));
      Wake();
      // Leaves early because nothing is pending: the velocity has already changed.
      return;
  }
  _hasPendingForce = true;
  Wake();
}

void Rigidbody::MovePosition(Vector3 position) {
  if (!Finite(position)) return;
  _movePosition = position;
  _hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  // One test covers four components, since a NaN or an infinity in any of them makes the sum
  // non-finite.
  if (!std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) return;
  _moveRotation = rotation;
  _hasMoveRotation = true;
}

void Rigidbody::Sleep() {
  if (isKinematic) return;
  _sleeping = true;
  _velocity = _angularVelocity = Vector3::zero();
  _sleepRequested = true;
  _wakeRequested = false;
}

void Rigidbody::WakeUp() {
  if (isKinematic) return;
  Wake();
}

CANTOSS_TYPE(Rigidbody) {
  t.Base<Component>();
  t.FullName("cantoss.physics3d.Rigidbody");
  t.Enum<CollisionDetectionMode>({{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}});
  // Bit flags: 14 is 2 + 4 + 8, 112 is 16 + 32 + 64, and 126 is both together.
  t.Enum<RigidbodyConstraints>({{"None", 0},
                                {"FreezePositionX", 2},
                                {"FreezePositionY", 4},
                                {"FreezePositionZ", 8},
                                {"FreezeRotationX", 16},
                                {"FreezeRotationY", 32},
                                {"FreezeRotationZ", 64},
                                {"FreezePosition", 14},
                                {"FreezeRotation", 112},
                                {"FreezeAll", 126}});
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
  t.Field("constraints", &Rigidbody::constraints);
  t.Field("sleepThreshold", &Rigidbody::sleepThreshold);
  t.Method("Sleep", &Rigidbody::Sleep);
  t.Method("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace cantoss::physics3d
