#pragma once
// The 3D physics world of the running engine: an engine system that owns the Bullet world,
// keeps one Bullet object per static or trigger collider and per Rigidbody, and runs the
// physics step. Colliders and bodies register themselves when enabled; game code uses the
// Physics facade (Physics.h) and the components, tests and benchmarks may look here.
//
// One fixed step, OnFixedStep(dt), after the FixedUpdate hooks:
//   1. bring the scene in: new, removed or edited colliders and bodies, Transform moves
//      (teleports), field edits, MovePosition targets, forces and velocities set by code;
//   2. step Bullet once by dt (no sub-steps);
//   3. apply drag, put rested bodies to sleep, write poses back into the Transforms;
//   4. gather the touching pairs and call the trigger and collision hooks: enter for pairs
//      new this step, stay for pairs that go on (while one side is awake), exit for pairs
//      that ended. Pairs are dispatched in the order of the colliders' instance ids, so a
//      run is repeatable.
// Hooks may create, enable, disable and destroy colliders and bodies; a collider that goes
// during the dispatch gets no further callbacks for this step beyond its exits.
//
// Steady-state steps do not allocate: every list the step uses keeps its capacity.
#include <cstdint>
#include <memory>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"

namespace cantoss::physics3d {

class Collider;
class Rigidbody;

namespace detail {
struct WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current engine, made on first use.
  static PhysicsWorld& Current();
  // The world of the current engine if it has one (nullptr during shutdown or before use).
  static PhysicsWorld* Find();

  // Physics runs before the other step users (tweens, cameras ...).
  int order() const override { return -100; }
  void OnFixedStep(float dt) override;
  void OnComponentDestroyed(Component& component) override;

  // --- registration, from the components' OnEnable / OnDisable ---
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);

  // --- what tests and benchmarks look at ---
  // Steps taken so far.
  int64_t stepCount() const;
  // Of those, the steps Bullet ran: a step in which every body rests or stands still
  // kinematic, no pair has an awake side and nothing moved or was edited changes nothing
  // and reports nothing, and is only counted.
  int64_t simulatedStepCount() const;
  // Trigger and collision pairs touching after the last step.
  int pairCount() const;
  // Registered colliders and bodies.
  int colliderCount() const;
  int bodyCount() const;

  detail::WorldImpl& impl() { return *_impl; }

 private:
  std::unique_ptr<detail::WorldImpl> _impl;
};

}  // namespace cantoss::physics3d
