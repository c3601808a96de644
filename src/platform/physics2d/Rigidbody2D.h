#pragma once
// Rigidbody2D: makes its object (and the 2D colliders on it and below it) a simulated body.
//
// Each physics step (0.02 s, OnFixedStep) the 2D world: takes in a Transform moved by game
// code since the last step (the body is put there, keeping its velocity), applies the
// fields below, steps Box2D once, holds frozen axes, and writes x, y and the turn about z
// back into the Transform (its z and any tilt about x and y are left as the body's x, y and
// angle demand: the rotation becomes a turn about z alone).
//
// Drag works as velocity <- velocity / (1 + drag * dt) every step, so 0 keeps speed.
// `mass` is the whole body's, whatever its colliders' sizes; their shapes only share the
// inertia out. A frozen axis never moves: its velocity reads 0 and forces along it are
// dropped (a frozen body still pushes others as a body of its mass would, then goes back).
//
// The position and rotation setters move the simulated body and its Transform at once;
// velocities act on the body at once. While the component is disabled they act on the
// Transform and on the velocity the body will start with.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"
#include "platform/physics2d/Physics2D.h"

namespace cantoss::physics2d {

class PhysicsWorld2D;

namespace detail {
struct BodySlot2D;
}

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;          // kilograms (values below 1e-4 count as 1e-4)
  float gravityScale = 1.0f;  // share of Physics2D::gravity() the body feels
  float drag = 0.0f;          // per second, linear
  float angularDrag = 0.05f;  // per second, rotational
  RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;

  // World metres.
  Vector2 position() const;
  void SetPosition(Vector2 position);
  // Degrees counter-clockwise about z; not wrapped (a body that spun twice reads 720).
  float rotation() const;
  void SetRotation(float degrees);
  // Metres per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Force mode: over the next step; impulse: a change of velocity by impulse / mass now.
  // Dynamic bodies only; the parts along frozen axes are dropped.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // Newton metres (or newton metre seconds) about z; none while the rotation is frozen.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // Travels to the pose during the next step (moving what is in the way as a body with
  // that velocity would) and ends the step exactly there; the velocity is as before.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  // Kilogram square metres about the centre of mass (0 while the rotation is frozen).
  float inertia() const;
  Vector2 worldCenterOfMass() const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  detail::BodySlot2D* _slot = nullptr;  // the world's record while enabled
  // Kept while the body is out of the world; the body starts with them.
  Vector2 _velocity;
  float _angularVelocity = 0;  // radians per second
  bool _hasMovePosition = false;
  bool _hasMoveRotation = false;
  Vector2 _movePosition;
  float _moveRotation = 0;  // radians
};

}  // namespace cantoss::physics2d
