#pragma once
// Collider2D: the base of the 2D shapes (BoxCollider2D, CircleCollider2D). A collider moves
// with the nearest enabled Rigidbody2D on its own object or above it (several colliders
// make one body); without one it is static, and moving its Transform moves it at the next
// step. Its shape is placed by its own Transform (x, y and the turn about z; the x and y of
// the world scale scale it), shifted by `offset` in its own axes.
//
// A trigger reports overlaps (OnTriggerEnter2D / Stay2D / Exit2D) and pushes nothing; a solid
// collider collides (OnCollisionEnter2D / Stay2D / Exit2D). A pair is reported only when one
// side is a dynamic body. After each physics step, for every pair touching now and not
// before: enter; still touching: stay; no longer touching: exit. Each call reaches every
// component of the collider's object, disabled ones too, and of the object of the body it
// moves with when that is another object; objects inactive in the hierarchy hear nothing.
// Pairs go in the order of the colliders' instance ids (exits of the step first), so runs
// repeat exactly.
//
// Disabling or destroying a collider, or switching its object off, ends its pairs at once:
// exits on the other side's components (and on its own side's while its object is still
// active), before the call returns; from inside a contact hook, right after that contact
// has been told to every component (so nobody hears an exit in the middle of its enter).
// Fields are read at every step: edit them at any time.
#include <span>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"
#include "platform/physics2d/detail/Shape2D.h"

namespace cantoss::physics2d {

class Collider2D;
class Rigidbody2D;
class PhysicsWorld2D;

namespace detail {
struct ColliderSlot2D;
}

struct ContactPoint2D {
  Vector2 point;     // world, metres
  Vector2 normal;    // unit, from the other collider towards this one
  float separation;  // metres; negative while the shapes overlap
};

// What the collision hooks receive, seen from the object told. Valid during the call only.
// Mind the names, which are the customary ones: `collider` is the other side's,
// `otherCollider` this side's.
struct Collision2D {
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* otherCollider = nullptr;   // this object's collider of the pair
  Rigidbody2D* rigidbody = nullptr;      // the other collider's body; nullptr when static
  Rigidbody2D* otherRigidbody = nullptr; // this side's body
  GameObject* gameObject = nullptr;      // the other collider's object
  Transform* transform = nullptr;        // the other collider's Transform
  // The other body's velocity minus this one's before the step, metres per second.
  Vector2 relativeVelocity;
  std::span<const ContactPoint2D> contacts;  // empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

class Collider2D : public Component {
 public:
  Vector2 offset;           // local, metres before scale
  bool isTrigger = false;
  float friction = 0.4f;    // 0..; two surfaces combine by the square root of the product
  float bounciness = 0.0f;  // 0..1; the larger of the two

  // The body it moves with: the nearest active, enabled Rigidbody2D on its object or above.
  Rigidbody2D* attachedRigidbody() const;
  // True when the shape (as the world holds it) contains the world point.
  bool OverlapPoint(Vector2 point) const;
  // True while the two are a touching pair (as of the last step).
  bool IsTouching(const Collider2D& other) const;
  // The world-space box around the shape as the world holds it; empty at the Transform's
  // position while the collider is not in the world.
  Bounds bounds() const;

  virtual detail::Shape2D shape() const = 0;

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  detail::ColliderSlot2D* _slot = nullptr;  // the world's record while enabled
};

}  // namespace cantoss::physics2d
