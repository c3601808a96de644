#pragma once
// Rigidbody: makes its object (and the colliders on it and below it) a simulated body.
//
// The fields are scene data and may be edited at any time; the world applies them at the
// start of each physics step. Each step the world, in this order: brings in Transform
// moves made since the last step (a moved body is teleported there, keeping its velocity),
// steps Bullet once, applies drag, puts the body to sleep if it has rested long enough,
// and writes the pose back into the Transform.
//
// Drag is ours, applied after every step of dt seconds (0.02):
//     velocity        <- velocity        / (1 + drag * dt)
//     angularVelocity <- angularVelocity / (1 + angularDrag * dt)
// so a drag of 0 keeps speed, and larger values bleed it off smoothly without ever
// reversing it, whatever the value.
//
// Sleeping: a moving body whose kinetic energy per kilogram (linear plus rotational) stays
// below sleepThreshold for 0.2 s in a row falls asleep: it stops being simulated and its
// velocity and angularVelocity read exactly zero until it wakes. So "speed == 0" is the
// test that a thrown object has come to rest. Bodies wake when given a velocity or a force,
// moved, made dynamic, hit by an awake body, or when a collider they touch moves or goes.
//
// Resting cans: a cylinder standing on a box at 50 Hz rocks on a single contact point per
// step and never settles on its own. The world therefore asks Bullet for several contact
// points per convex pair each step (it perturbs the pair and gathers the extra points), which
// gives a flat end or a side a stable footprint, and the sleep test above ends the last
// millimetre-per-second creep. Freezing the rotation (constraints) is the other cure.
//
// Mass is at the collider's centre when the body has one collider; a compound body turns
// about its Transform's origin. Kinematic bodies are moved only by their Transform and
// MovePosition/MoveRotation; forces and velocities given to them are ignored and they read
// a velocity of zero.
#include "platform/engine/Component.h"
#include "platform/engine/Stamped.h"
#include "platform/math/Math.h"
#include "platform/physics3d/Physics.h"

namespace cantoss::physics3d {

namespace detail {
struct BodySlot;
struct WorldImpl;
}

class Rigidbody : public Component {
 public:
  // What the Bullet body is built from is Stamped (a write tells the world); drag and the
  // sleep threshold are read at every step anyway.
  Stamped<float, FieldEdits> mass = 1.0f;  // kilograms (values below 1e-7 count as 1e-7)
  float drag = 0.0f;          // per second, linear; see the top of this file
  float angularDrag = 0.05f;  // per second, rotational
  Stamped<bool, FieldEdits> useGravity = true;
  Stamped<bool, FieldEdits> isKinematic = false;
  Stamped<CollisionDetectionMode, FieldEdits> collisionDetectionMode = CollisionDetectionMode::Discrete;
  Stamped<RigidbodyConstraints, FieldEdits> constraints = RigidbodyConstraints::None;
  // Kinetic energy per kilogram (m^2/s^2) below which the body may fall asleep; 0.005 is
  // about 0.1 m/s of plain sliding.
  float sleepThreshold = 0.005f;

  // Metres per second, world space. Zero while asleep or kinematic.
  Vector3 velocity() const { return _velocity; }
  // Wakes the body (a dynamic one; ignored while kinematic).
  void SetVelocity(Vector3 velocity);
  // Radians per second about world axes. Zero while asleep or kinematic.
  Vector3 angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(Vector3 angularVelocity);

  // Frozen axes (constraints) take none of it. A zero force changes nothing and does not
  // wake the body.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // force in the body's own axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // Newton metres (Force), radians per second squared (Acceleration), newton metre seconds
  // (Impulse) or radians per second (VelocityChange), about world axes. An Impulse needs the
  // body's inertia, which the world holds: it lands at the next step, the others at once or
  // over the next step as with AddForce.
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // Moves the body to the pose at the next step: a kinematic body travels there (and pushes
  // what is in the way, as if it had moved at the matching velocity); a dynamic one is
  // placed there.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // The pose the world holds for the body (the Transform's, once a step has run).
  Vector3 position() const { return _position; }
  Quaternion rotation() const { return _rotation; }

  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return _sleeping; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::BodySlot;
  friend struct detail::WorldImpl;
  void Wake();

  detail::BodySlot* _slot = nullptr;  // the world's record while registered
  Vector3 _velocity;
  Vector3 _angularVelocity;
  Vector3 _position;
  Quaternion _rotation;
  // Forces (N) and torques (N m) waiting for the next step; accelerations already
  // multiplied by mass go here too.
  Vector3 _pendingForce;
  Vector3 _pendingTorque;
  Vector3 _pendingTorqueImpulse;
  Vector3 _pendingAngularAcceleration;  // rad/s^2, over the next step
  bool _hasPendingForce = false;
  bool _sleeping = false;
  bool _wakeRequested = false;   // by the API, for the world to pass on
  bool _sleepRequested = false;
  bool _hasMovePosition = false;
  bool _hasMoveRotation = false;
  Vector3 _movePosition;
  Quaternion _moveRotation;
};

}  // namespace cantoss::physics3d
