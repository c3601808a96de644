#include "platform/physics3d/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/detail/BodyMath.h"
#include "platform/physics3d/detail/WorldImpl.h"

namespace cantoss::physics3d {
namespace detail {
namespace {

constexpr float kTimeToSleep = 0.2f;  // seconds below the sleep threshold before sleeping
constexpr int kPooledPairs = 256;     // contact manifolds, and pair algorithms, kept ready

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
btTransform Bt(const Pose& p) { return btTransform(Bt(p.rotation), Bt(p.position)); }
Vector3 Ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Ours(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Pose Ours(const btTransform& t) { return {Ours(t.getOrigin()), Ours(t.getRotation())}; }

}  // namespace

// The narrow phase skips pairs whose bodies cannot touch right now (two solids of which
// none is simulated): that rule changes whenever a body turns kinematic, and re-making the
// broadphase pairs for it would allocate at every throw of the can.
//
// A trigger's pair takes one contact point per step: a trigger only asks whether the two
// overlap, and the extra points of the multipoint search (three more GJK runs with the
// shape tilted, see the configuration below) are there for resting solids. A can passing
// through a tape's volumes was most of the narrow phase's work.
struct Dispatcher : btCollisionDispatcher {
  Dispatcher(btCollisionConfiguration* config, const WorldImpl& w)
      : btCollisionDispatcher(config),
        world(w),
        multipoint(config->getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE)),
        singlePoint(&penetration) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
    const auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
    return ta == nullptr || tb == nullptr || world.Interact(*ta, *tb);
  }
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                      btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override {
    if (queryType == BT_CONTACT_POINT_ALGORITHMS &&
        (!a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse())) {
      const int typeA = a->getCollisionShape()->getShapeType();
      const int typeB = b->getCollisionShape()->getShapeType();
      if (m_doubleDispatchContactPoints[typeA][typeB] == multipoint) {
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = this;
        info.m_manifold = sharedManifold;
        return singlePoint.CreateCollisionAlgorithm(info, a, b);
      }
    }
    return btCollisionDispatcher::findAlgorithm(a, b, sharedManifold, queryType);
  }
  const WorldImpl& world;
  btCollisionAlgorithmCreateFunc* multipoint;  // the configuration's, for every convex pair
  btGjkEpaPenetrationDepthSolver penetration;
  btConvexConvexAlgorithm::CreateFunc singlePoint;  // no perturbation iterations
};

// Broadphase pairs: only what can ever report or collide (see ShouldPair).
struct OverlapFilter : btOverlapFilterCallback {
  explicit OverlapFilter(const WorldImpl& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
    const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
    return t0 != nullptr && t1 != nullptr && world.ShouldPair(*t0, *t1);
  }
  const WorldImpl& world;
};

WorldImpl::WorldImpl() {
  for (auto& m : layerMasks) m = ~0u;
  // Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms: 4.4 MB,
  // every page written when the free lists are built. Our scenes have tens of pairs, not
  // thousands; a pair beyond the pools is allocated on its own (Bullet's overflow path).
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  // Several contact points per convex pair and step: a can standing on a box gets its
  // whole rim as footprint instead of rocking on one point (see Rigidbody.h).
  config->setConvexConvexMultipointIterations(3, 3);
  dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(Bt(gravity));
  // Static objects move only when we move them, and then we update their boxes ourselves.
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<OverlapFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
}

WorldImpl::~WorldImpl() {
  // Out of Bullet's world before anything it points at goes.
  for (auto& b : bodies) {
    RemoveBulletBody(*b);
    b->rb->_slot = nullptr;
  }
  for (auto& c : colliders) {
    RemoveBulletObject(*c);
    c->collider->_slot = nullptr;
  }
  bodies.clear();
  colliders.clear();
}

// --- registration ------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
  if (c._slot != nullptr) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  slot->id = c.GetInstanceID();
  slot->dirty = true;
  c._slot = slot.get();
  colliders.push_back(std::move(slot));
  movedTransforms.Follow(c.transform());
  structureDirty = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderSlot* s = c._slot;
  if (s == nullptr) return;
  WakeTouching(&c);
  if (s->body != nullptr) DetachFromBody(*s);
  RemoveBulletObject(*s);
  c._slot = nullptr;
  for (auto it = colliders.begin(); it != colliders.end(); ++it) {
    if (it->get() == s) {
      colliders.erase(it);
      break;
    }
  }
  // Last, once the world no longer holds it: the exits may enable it again.
  EndPairsOf(&c);
}

void WorldImpl::AddBody(Rigidbody& rb) {
  if (rb._slot != nullptr) return;
  auto slot = std::make_unique<BodySlot>();
  slot->rb = &rb;
  slot->id = rb.GetInstanceID();
  slot->tag.kind = ObjectKind::Body;
  slot->tag.body = slot.get();
  slot->dirty = true;
  rb._slot = slot.get();
  movedTransforms.Follow(rb.transform());
  rb._position = rb.transform().position();
  rb._rotation = rb.transform().rotation();
  bodies.push_back(std::move(slot));
  structureDirty = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodySlot* b = rb._slot;
  if (b == nullptr) return;
  // Whatever rested on it falls.
  for (const Pair& p : pairs) {
    if (p.removed) continue;
    if (p.a.body == &rb) WakeSide(p.b);
    if (p.b.body == &rb) WakeSide(p.a);
  }
  RemoveBulletBody(*b);
  for (ColliderSlot* s : b->solids) {
    if (s == nullptr) continue;
    s->body = nullptr;
    s->childIndex = -1;
    s->dirty = true;
  }
  for (ColliderSlot* s : b->triggers) {
    RemoveBulletObject(*s);
    s->body = nullptr;
    s->dirty = true;
  }
  rb._slot = nullptr;
  for (auto it = bodies.begin(); it != bodies.end(); ++it) {
    if (it->get() == b) {
      bodies.erase(it);
      break;
    }
  }
  structureDirty = true;
}

// --- sleep -------------------------------------------------------------------

void WorldImpl::SleepBody(BodySlot& b) {
  stepNeeded = true;
  Rigidbody& rb = *b.rb;
  rb._sleeping = true;
  rb._velocity = rb._angularVelocity = Vector3::zero();
  b.sleepTimer = 0;
  if (b.body && !b.kinematic) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->forceActivationState(ISLAND_SLEEPING);
  }
  for (ColliderSlot* t : b.triggers) {
    if (t->object) t->object->forceActivationState(ISLAND_SLEEPING);
  }
  KeepMoving(b);
}

void WorldImpl::KeepMoving(BodySlot& b) {
  // Bullet's broadphase moves an object whose box was not refreshed in a step into its tree
  // of still objects, and back when it moves again, allocating tree nodes each way. A
  // sleeping body will wake (the can, at every throw): it stays in the tree of movers.
  if (b.body && b.inWorld) world->updateSingleAabb(b.body.get());
  for (ColliderSlot* t : b.triggers) {
    if (t->object) world->updateSingleAabb(t->object.get());
  }
}

void WorldImpl::WakeBody(BodySlot& b) {
  stepNeeded = true;
  Rigidbody& rb = *b.rb;
  rb._sleeping = false;
  b.sleepTimer = 0;
  if (b.body && !b.kinematic && b.body->getActivationState() != DISABLE_DEACTIVATION) {
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  }
  for (ColliderSlot* t : b.triggers) {
    if (t->object && t->object->getActivationState() != ACTIVE_TAG) t->object->forceActivationState(ACTIVE_TAG);
  }
}

void WorldImpl::WakeSide(const PairSide& side) {
  // The pair may be older than the body: a body destroyed since the last step is gone.
  Rigidbody* rb = side.body;
  if (rb == nullptr || cantoss::detail::ResolveHandle(side.bodyHandle) != rb) return;
  if (rb->_slot != nullptr && rb->_sleeping) WakeBody(*rb->_slot);
}

void WorldImpl::WakeTouching(const Collider* c) {
  for (const Pair& p : pairs) {
    if (p.removed || (p.a.collider != c && p.b.collider != c)) continue;
    WakeSide(p.a);
    WakeSide(p.b);
  }
}

void WorldImpl::WakeOverlapping(const Bounds& box) {
  for (auto& b : bodies) {
    if (!b->rb->_sleeping || !b->body) continue;
    btVector3 lo, hi;
    b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), lo, hi);
    if (box.Intersects(Bounds::FromMinMax(Ours(lo), Ours(hi)))) WakeBody(*b);
  }
}

Bounds WorldImpl::BoundsOf(const ColliderSlot& s) const {
  btTransform placed;
  if (s.object) {
    placed = s.object->getWorldTransform();
  } else if (s.body != nullptr && s.body->body && s.shape) {
    placed = s.body->body->getWorldTransform() * Bt(s.body->shapeOffsetInverse * s.localPose);
  } else {
    return {s.collider->transform().position(), Vector3::zero()};
  }
  btVector3 lo, hi;
  s.shape->getAabb(placed, lo, hi);
  return Bounds::FromMinMax(Ours(lo), Ours(hi));
}

// --- settings ----------------------------------------------------------------

void WorldImpl::SetGravity(Vector3 g) {
  stepNeeded = true;
  gravity = g;
  world->setGravity(Bt(g));
  for (auto& b : bodies) {
    if (b->body && b->useGravity && !b->kinematic) b->body->setGravity(Bt(g));
  }
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Debug::LogError("A layer is 0..31; IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) + ") does nothing");
    return;
  }
  const bool now = LayersCollide(a, b);
  if (now == collide) return;
  if (collide) {
    layerMasks[a] |= 1u << b;
    layerMasks[b] |= 1u << a;
  } else {
    layerMasks[a] &= ~(1u << b);
    layerMasks[b] &= ~(1u << a);
  }
  // Pairs are filtered when made: every object of the two layers gets fresh ones.
  stepNeeded = true;
  for (auto& body : bodies) {
    if (body->inWorld && (body->layer == a || body->layer == b)) {
      RemoveBulletBody(*body);
      AddBulletBody(*body);
    }
  }
  for (auto& c : colliders) {
    if (c->object && (c->layer == a || c->layer == b)) {
      world->removeCollisionObject(c->object.get());
      AddBulletObject(*c);
    }
  }
}

bool WorldImpl::ShouldPair(const ObjectTag& a, const ObjectTag& b) const {
  if (a.body != nullptr && a.body == b.body) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  return a.body != nullptr || b.body != nullptr;
}

bool WorldImpl::Interact(const ObjectTag& a, const ObjectTag& b) const {
  return a.kind == ObjectKind::Trigger || b.kind == ObjectKind::Trigger || a.dynamic || b.dynamic;
}

ColliderSlot* WorldImpl::SlotFor(const ObjectTag& tag, int childIndex) const {
  if (tag.kind != ObjectKind::Body) return tag.collider;
  const BodySlot& b = *tag.body;
  if (b.compound) {
    if (childIndex < 0 || childIndex >= static_cast<int>(b.solids.size())) return nullptr;
    return b.solids[static_cast<size_t>(childIndex)];
  }
  return b.solids.empty() ? nullptr : b.solids[0];
}

// --- the step ----------------------------------------------------------------

void WorldImpl::PushBodies(float dt) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodySlot& b = *bodies[i];
    Rigidbody& rb = *b.rb;
    if (rb._sleepRequested) {
      rb._sleepRequested = false;
      if (!b.kinematic) SleepBody(b);
    }
    if (rb._wakeRequested) {
      rb._wakeRequested = false;
      if (!b.kinematic) WakeBody(b);
    }
    if (rb._hasMovePosition || rb._hasMoveRotation) {
      const Pose target{rb._hasMovePosition ? rb._movePosition : rb._position,
                        rb._hasMoveRotation ? rb._moveRotation.normalized() : rb._rotation};
      rb._hasMovePosition = rb._hasMoveRotation = false;
      if (b.body) {
        if (b.kinematic) {
          // Bullet derives the kinematic velocity from the last pose to this one.
          b.body->setWorldTransform(Bt(target * b.shapeOffset));
        } else {
          b.body->setCenterOfMassTransform(Bt(target * b.shapeOffset));
          WakeBody(b);
        }
      }
      rb._position = target.position;
      rb._rotation = target.rotation;
      if (b.kinematic) {
        b.kinematicMoved = true;
      } else {
        b.teleported = true;
      }
    }
    if (b.kinematic || rb._sleeping || !b.body) {
      b.preVelocity = Vector3::zero();
      continue;
    }
    btRigidBody& body = *b.body;
    const Vector3 v = Vector3::Scale(rb._velocity, b.linearFactor);
    const Vector3 w = Vector3::Scale(rb._angularVelocity + rb._pendingAngularAcceleration * dt, b.angularFactor);
    body.setLinearVelocity(Bt(v));
    body.setAngularVelocity(Bt(w));
    if (rb._hasPendingForce) {
      body.applyCentralForce(Bt(rb._pendingForce));
      body.applyTorque(Bt(rb._pendingTorque));
      body.applyTorqueImpulse(Bt(rb._pendingTorqueImpulse));
      rb._pendingForce = rb._pendingTorque = rb._pendingTorqueImpulse = Vector3::zero();
      rb._pendingAngularAcceleration = Vector3::zero();
      rb._hasPendingForce = false;
    }
    b.preVelocity = v;
    if (b.continuous) b.prePose = Ours(body.getWorldTransform());
  }
}

void WorldImpl::PullBodies(float dt) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodySlot& b = *bodies[i];
    Rigidbody& rb = *b.rb;
    if (b.kinematic) {
      // Where MovePosition sent it; otherwise it stays where its Transform put it.
      if (b.kinematicMoved) {
        b.kinematicMoved = false;
        rb.transform().SetPositionAndRotation(rb._position, rb._rotation);
        b.matrix = rb.transform().localToWorldMatrix();
        PlaceRidingTriggers(b, Pose{rb._position, rb._rotation});
      }
      continue;
    }
    if (!b.body) {
      // No collider: nothing to collide with, so we move it ourselves.
      if (rb._sleeping) continue;
      if (b.useGravity) rb._velocity += Vector3::Scale(gravity * dt, b.linearFactor);
      rb._velocity = rb._velocity / (1.0f + SafeDrag(rb.drag) * dt);
      rb._angularVelocity = rb._angularVelocity / (1.0f + SafeDrag(rb.angularDrag) * dt);
      rb._position += rb._velocity * dt;
      const float angle = rb._angularVelocity.magnitude() * dt * Mathf::Rad2Deg;
      if (angle > 0) rb._rotation = (Quaternion::AngleAxis(angle, rb._angularVelocity) * rb._rotation).normalized();
      rb.transform().SetPositionAndRotation(rb._position, rb._rotation);
      b.matrix = rb.transform().localToWorldMatrix();
      continue;
    }
    btRigidBody& body = *b.body;
    if (rb._sleeping) {
      if (body.getActivationState() == ISLAND_SLEEPING) {
        KeepMoving(b);
        continue;
      }
      WakeBody(b);  // an awake body ran into it
    }
    const Vector3 v = Ours(body.getLinearVelocity()) / (1.0f + SafeDrag(rb.drag) * dt);
    const Vector3 w = Ours(body.getAngularVelocity()) / (1.0f + SafeDrag(rb.angularDrag) * dt);
    body.setLinearVelocity(Bt(v));
    body.setAngularVelocity(Bt(w));
    rb._velocity = v;
    rb._angularVelocity = w;
    const Pose com = Ours(body.getWorldTransform());
    const Pose tp = com * b.shapeOffsetInverse;

    // Kinetic energy per kilogram, rotation taken about the body's own axes.
    const Vector3 wl = Quaternion::Inverse(com.rotation) * w;
    const Vector3& I = b.localInertia;
    const float energy =
        0.5f * (v.sqrMagnitude() + (I.x * wl.x * wl.x + I.y * wl.y * wl.y + I.z * wl.z * wl.z) / b.mass);
    if (energy < rb.sleepThreshold) {
      b.sleepTimer += dt;
      if (b.sleepTimer >= kTimeToSleep - 1e-6f) SleepBody(b);
    } else {
      b.sleepTimer = 0;
    }

    rb.transform().SetPositionAndRotation(tp.position, tp.rotation);
    rb._position = tp.position;
    rb._rotation = tp.rotation;
    b.matrix = rb.transform().localToWorldMatrix();
    if (!b.triggers.empty()) PlaceRidingTriggers(b, tp);
  }
}

bool WorldImpl::Still() const {
  if (stepNeeded || !exits.empty()) return false;
  for (const auto& up : bodies) {
    const BodySlot& b = *up;
    const Rigidbody& rb = *b.rb;
    if (rb._sleepRequested || rb._wakeRequested || rb._hasMovePosition || rb._hasMoveRotation || rb._hasPendingForce ||
        b.teleported || b.kinematicMoved) {
      return false;
    }
    if (!b.kinematic && !rb._sleeping) return false;
  }
  for (const Pair& p : pairs) {
    if (p.awake || p.removed) return false;
  }
  return true;
}

void WorldImpl::Step(float dt) {
  SyncScene();
  // A table at rest between turns: every body asleep or kinematic and still, nothing
  // moved or edited. Such a step would leave Bullet's bodies where they are and report
  // nothing, so it is only counted; Bullet's own per-step work (the broadphase's upkeep,
  // islands, the solver's setup) is most of a quiet frame.
  const bool still = Still();
  if (still && lastStepStill) {
    ++steps;
    return;
  }
  stepNeeded = false;
  ++simulatedSteps;
  PushBodies(dt);
  world->stepSimulation(dt, 0, dt);
  PullBodies(dt);
  SweepTriggers();
  for (auto& b : bodies) b->teleported = false;
  GatherPairs();
  ++steps;
  lastStepStill = still;
  DispatchEvents();
}

}  // namespace detail

// --- the system --------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().GetSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::TryCurrent();
  return e != nullptr ? e->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(float dt) { _impl->Step(dt); }

void PhysicsWorld::OnComponentDestroyed(Component& component) {
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    if (c->_slot != nullptr) _impl->RemoveCollider(*c);
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&component)) {
    if (rb->_slot != nullptr) _impl->RemoveBody(*rb);
  }
}

void PhysicsWorld::AddCollider(Collider& collider) { _impl->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { _impl->RemoveCollider(collider); }
void PhysicsWorld::AddBody(Rigidbody& body) { _impl->AddBody(body); }
void PhysicsWorld::RemoveBody(Rigidbody& body) { _impl->RemoveBody(body); }

int64_t PhysicsWorld::stepCount() const { return _impl->steps; }
int64_t PhysicsWorld::simulatedStepCount() const { return _impl->simulatedSteps; }
int PhysicsWorld::pairCount() const {
  int n = 0;
  for (const auto& p : _impl->pairs) n += p.removed ? 0 : 1;
  return n;
}
int PhysicsWorld::colliderCount() const { return static_cast<int>(_impl->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(_impl->bodies.size()); }

}  // namespace cantoss::physics3d
