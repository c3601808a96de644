#pragma once
// The 2D physics world of the running engine: an engine system owning the Box2D world, one
// Box2D body per Rigidbody2D and per static collider, and the contact pairs. Components
// register themselves when enabled; game code uses them and Physics2D.h; tests may look
// here.
//
// One fixed step, OnFixedStep(dt), after the FixedUpdate hooks:
//   1. bring the scene in: Transforms moved by game code, field edits, colliders that were
//      added, removed, moved under their body or changed shape, joints;
//   2. step Box2D once by dt (8 velocity and 3 position iterations);
//   3. hold frozen axes, finish MovePosition, write the poses into the Transforms;
//   4. compare the touching pairs with the last step's and call the enter, stay and exit
//      hooks (see Collider2D.h).
// Hooks may add, edit, disable and destroy bodies, colliders and joints.
#include <cstdint>
#include <memory>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"

namespace cantoss::physics2d {

class Collider2D;
class RelativeJoint2D;
class Rigidbody2D;

namespace detail {
struct World2DImpl;
}

class PhysicsWorld2D final : public EngineSystem {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The world of the current engine, made on first use.
  static PhysicsWorld2D& Current();
  // The world of the current engine if it has one.
  static PhysicsWorld2D* Find();

  int order() const override { return -90; }
  void OnFixedStep(float dt) override;
  void OnComponentDestroyed(Component& component) override;

  // Step 1 alone: queries call it so they see the scene as it stands.
  void SyncScene();

  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);

  // --- registration, from the components' OnEnable / OnDisable ---
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void AddJoint(RelativeJoint2D& joint);
  void RemoveJoint(RelativeJoint2D& joint);

  // --- what tests look at ---
  int64_t stepCount() const;
  int pairCount() const;  // touching pairs after the last step
  int bodyCount() const;
  int colliderCount() const;

  detail::World2DImpl& impl() { return *_impl; }

 private:
  std::unique_ptr<detail::World2DImpl> _impl;
};

}  // namespace cantoss::physics2d
