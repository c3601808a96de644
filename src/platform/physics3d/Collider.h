#pragma once
// Collider: the base of the shape components (BoxCollider, SphereCollider, CapsuleCollider,
// CylinderCollider). A collider belongs to the nearest enabled Rigidbody on its own object
// or above it (children's colliders make one compound body with it); without one it is
// static, and moving its Transform moves it in the world at the next step.
//
// A trigger collider reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes; a solid
// one collides (OnCollisionEnter/Stay/Exit). Contacts are reported only where at least one
// side has a Rigidbody, and collisions only where one side is a moving (non-kinematic) body.
// Every component of both objects hears of each contact, disabled components too (objects
// inactive in the hierarchy hear nothing), and so does the object of the Rigidbody a child
// collider belongs to. Enter comes once when an overlap begins, stay at every later step
// while one side is awake, exit once when it ends.
//
// Fields are Stamped (platform/engine/Stamped.h): edit them at any time, and the world
// takes the edit at its next physics step (or query). Disabling or destroying a collider
// ends its contacts at once, with their exit callbacks on the components of the other side
// (and of its own side while its object is still active).
#include <span>

#include "platform/engine/Component.h"
#include "platform/engine/Stamped.h"
#include "platform/math/Math.h"
#include "platform/physics3d/Physics.h"
#include "platform/physics3d/detail/ShapeDesc.h"

namespace cantoss {
class GameObject;
}

namespace cantoss::physics3d {

class Collider;
class Rigidbody;

namespace detail {
struct ColliderSlot;
struct WorldImpl;
}

struct ContactPoint {
  Vector3 point;       // world position, midway between the two surfaces
  Vector3 normal;      // unit, from the other collider towards this one
  float separation;    // metres between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive, seen from the object being told. Valid during
// the callback only (contacts point into a buffer the world reuses).
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's body; nullptr for a static one
  Transform* transform = nullptr;    // the other collider's Transform
  // The other body's velocity minus this one's just before the step, metres per second
  // (static colliders count as still). An impact's speed is its magnitude.
  Vector3 relativeVelocity;
  // Total impulse the solver applied between the two this step, newton seconds, pushing
  // this object away from the other.
  Vector3 impulse;
  std::span<const ContactPoint> contacts;  // empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

class Collider : public Component {
 public:
  // Reports overlaps instead of colliding.
  Stamped<bool, FieldEdits> isTrigger = false;
  // Surface friction and bounciness, 0..1. Two touching surfaces combine them by product;
  // a compound body takes the values of its first solid collider.
  Stamped<float, FieldEdits> friction = 0.6f;
  Stamped<float, FieldEdits> bounciness = 0.0f;

  // The Rigidbody this collider moves with, or nullptr when it is static. Settles when the
  // world next looks at the scene (the next step or query) after a body or collider came
  // or went.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the collider as the world last placed it (empty, at the
  // Transform's position, while the collider is disabled or not yet in the world).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // The shape in this collider's own space, before scale (see detail/ShapeDesc.h).
  virtual detail::ShapeDesc shapeDesc() const = 0;

 private:
  friend class PhysicsWorld;
  friend struct detail::ColliderSlot;
  friend struct detail::WorldImpl;
  detail::ColliderSlot* _slot = nullptr;  // the world's record while registered
};

}  // namespace cantoss::physics3d
