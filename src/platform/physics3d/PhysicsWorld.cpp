#include "platform/physics3d/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/detail/WorldImpl.h"

namespace cantoss::physics3d {
namespace detail {
namespace {

constexpr float kTimeToSleep = 0.2f;     // seconds below the sleep threshold before sleeping
constexpr float kMinMass = 1e-7f;
constexpr float kMinExtent = 1e-4f;      // metres: no shape thinner than this

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
btTransform Bt(const Pose& p) { return btTransform(Bt(p.rotation), Bt(p.position)); }
Vector3 Ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Ours(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Pose Ours(const btTransform& t) { return {Ours(t.getOrigin()), Ours(t.getRotation())}; }

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Extent(float v) { return std::max(std::fabs(Finite(v, 0.0f)), kMinExtent); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// The placement of t relative to stop (an ancestor, or nullptr for the world), composed
// from local values only, so that it does not change when stop itself moves.
void ChainTo(const Transform& t, const Transform* stop, Pose& pose, Vector3& scale) {
  pose = {};
  scale = Vector3::one();
  for (const Transform* x = &t; x != nullptr && x != stop; x = x->parent()) {
    pose.position = x->localPosition() + x->localRotation() * Vector3::Scale(x->localScale(), pose.position);
    pose.rotation = x->localRotation() * pose.rotation;
    scale = Vector3::Scale(x->localScale(), scale);
  }
}

Vector3 LinearFactor(RigidbodyConstraints c) {
  return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
Vector3 AngularFactor(RigidbodyConstraints c) {
  return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

float SafeMass(float m) { return std::isfinite(m) ? std::max(m, kMinMass) : 1.0f; }
float SafeDrag(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }

bool IsContinuous(CollisionDetectionMode m) { return m != CollisionDetectionMode::Discrete; }

}  // namespace

// Broadphase pairs: only what can report or collide (see ShouldPair).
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
  config = std::make_unique<btDefaultCollisionConfiguration>();
  // Several contact points per convex pair and step: a can standing on a box gets its
  // whole rim as footprint instead of rocking on one point (see Rigidbody.h).
  config->setConvexConvexMultipointIterations(3, 3);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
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
    if (p.a.body == &rb && p.b.body != nullptr && p.b.body->_slot != nullptr) WakeBody(*p.b.body->_slot);
    if (p.b.body == &rb && p.a.body != nullptr && p.a.body->_slot != nullptr) WakeBody(*p.a.body->_slot);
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

// --- Bullet objects ----------------------------------------------------------

void WorldImpl::AddBulletBody(BodySlot& b) {
  if (b.inWorld || !b.body) return;
  // Configured before it goes in: Bullet sorts bodies by their flags when they are added.
  ConfigureBody(b);
  world->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.body->setGravity(b.useGravity && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
  b.inWorld = true;
}

void WorldImpl::RemoveBulletBody(BodySlot& b) {
  if (!b.inWorld) return;
  world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void WorldImpl::AddBulletObject(ColliderSlot& c) {
  if (!c.object) return;
  world->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::RemoveBulletObject(ColliderSlot& c) {
  if (!c.object) return;
  world->removeCollisionObject(c.object.get());
  c.object.reset();
}

void WorldImpl::ConfigureBody(BodySlot& b) {
  btRigidBody& body = *b.body;
  // Mass first: Bullet marks a body of mass 0 static, and a kinematic body must not be.
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    b.shape->calculateLocalInertia(b.mass, inertia);
    b.localInertia = Ours(inertia);
    body.setMassProps(b.mass, inertia);
  }
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  body.setLinearFactor(Bt(b.linearFactor));
  body.setAngularFactor(Bt(b.angularFactor));
  int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!b.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  body.setGravity(b.useGravity && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
  body.setDamping(0, 0);  // drag is ours, after the step
  body.setSleepingThresholds(0, 0);
  if (b.continuous && !b.kinematic) {
    body.setCcdMotionThreshold(b.motionThreshold);
    body.setCcdSweptSphereRadius(b.motionThreshold);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
  b.tag.dynamic = !b.kinematic;
  b.tag.layer = b.layer;
  // Sleep is ours too: Bullet never puts an awake body to sleep by itself.
  if (b.rb->_sleeping && !b.kinematic) {
    body.forceActivationState(ISLAND_SLEEPING);
  } else {
    body.forceActivationState(DISABLE_DEACTIVATION);
  }
}

std::unique_ptr<btCollisionShape> WorldImpl::BuildShape(const ShapeDesc& d, Vector3 scale, Pose& offset) const {
  const Vector3 s = Abs(scale);
  const Vector3 center{Finite(d.center.x, 0), Finite(d.center.y, 0), Finite(d.center.z, 0)};
  offset = {Vector3::Scale(center, scale), Quaternion::identity()};
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      return std::make_unique<btBoxShape>(
          btVector3(Extent(d.size.x * s.x) * 0.5f, Extent(d.size.y * s.y) * 0.5f, Extent(d.size.z * s.z) * 0.5f));
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(Extent(d.size.x * std::max({s.x, s.y, s.z})));
    case ShapeDesc::Kind::Capsule: {
      const int axis = std::clamp<int>(d.axis, 0, 2);
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = Extent(d.size.x * across);
      const float straight = std::fabs(Finite(d.size.y, 0)) * s[axis] - 2.0f * r;
      if (straight <= kMinExtent) return std::make_unique<btSphereShape>(r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
    case ShapeDesc::Kind::Cylinder: {
      const float r = Extent(d.size.x * std::max(s.x, s.z));
      return std::make_unique<btCylinderShape>(btVector3(r, Extent(d.size.y * s.y) * 0.5f, r));
    }
  }
  return std::make_unique<btSphereShape>(kMinExtent);
}

// --- attachments and rebuilds ------------------------------------------------

BodySlot* WorldImpl::NearestBody(const Collider& c) {
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb != nullptr && rb->_slot != nullptr) return rb->_slot;
    }
  }
  return nullptr;
}

void WorldImpl::DetachFromBody(ColliderSlot& c) {
  BodySlot* b = c.body;
  if (b == nullptr) return;
  if (c.isTrigger) {
    std::erase(b->triggers, &c);
    RemoveBulletObject(c);
  } else {
    // Bullet may still point at the shape until the body is rebuilt.
    std::replace(b->solids.begin(), b->solids.end(), &c, static_cast<ColliderSlot*>(nullptr));
    if (c.shape) b->retired.push_back(std::move(c.shape));
    b->dirty = true;
  }
  c.body = nullptr;
  c.childIndex = -1;
  c.dirty = true;
}

void WorldImpl::ResolveAttachments() {
  structureDirty = false;
  for (auto& up : colliders) {
    ColliderSlot& s = *up;
    Collider& c = *s.collider;
    s.parent = c.transform().parent();
    BodySlot* want = NearestBody(c);
    const bool wantTrigger = c.isTrigger;
    const bool built = s.object || s.body != nullptr;
    if (built && want == s.body && wantTrigger == s.isTrigger) continue;
    if (s.body != nullptr) {
      DetachFromBody(s);
    } else {
      RemoveBulletObject(s);
    }
    s.isTrigger = wantTrigger;
    s.body = want;
    s.dirty = true;
    if (want != nullptr) {
      if (wantTrigger) {
        want->triggers.push_back(&s);
      } else {
        want->solids.push_back(&s);
        want->dirty = true;
      }
    }
  }
}

void WorldImpl::RebuildBody(BodySlot& b) {
  RemoveBulletBody(b);
  Rigidbody& rb = *b.rb;
  const Transform& bt = rb.transform();
  std::erase(b.solids, nullptr);
  b.layer = rb.gameObject().layer();
  b.kinematic = rb.isKinematic;
  b.mass = SafeMass(rb.mass);
  b.useGravity = rb.useGravity;
  b.constraints = rb.constraints;
  b.linearFactor = LinearFactor(b.constraints);
  b.angularFactor = AngularFactor(b.constraints);
  b.continuous = IsContinuous(rb.collisionDetectionMode);
  b.scale = bt.lossyScale();

  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderSlot& s = *b.solids[i];
    Collider& c = *s.collider;
    const Transform& ct = c.transform();
    s.desc = c.shapeDesc();
    s.isTrigger = false;
    s.friction = c.friction;
    s.bounciness = c.bounciness;
    s.layer = c.gameObject().layer();
    s.parent = ct.parent();
    s.scale = ct.lossyScale();
    ChainTo(ct, &bt, s.chain, s.chainScale);
    Pose offset;
    s.shape = BuildShape(s.desc, s.scale, offset);
    const Pose rel{Vector3::Scale(b.scale, s.chain.position), s.chain.rotation};
    s.localPose = &ct == &bt ? offset : rel * offset;
    s.childIndex = static_cast<int>(i);
    s.dirty = false;
  }

  b.compound.reset();
  b.shape = nullptr;
  if (b.solids.size() == 1) {
    b.shape = b.solids[0]->shape.get();
    b.shapeOffset = b.solids[0]->localPose;
  } else if (b.solids.size() > 1) {
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    for (ColliderSlot* s : b.solids) b.compound->addChildShape(Bt(s->localPose), s->shape.get());
    b.shape = b.compound.get();
    b.shapeOffset = {};
  } else {
    b.shapeOffset = {};
  }
  b.shapeOffsetInverse = b.shapeOffset.Inverse();

  const Pose tp = PoseOf(bt);
  rb._position = tp.position;
  rb._rotation = tp.rotation;
  b.matrix = bt.localToWorldMatrix();
  b.dirty = false;
  b.sleepTimer = 0;
  if (rb._sleeping) {
    rb._sleeping = false;
    rb._velocity = rb._angularVelocity = Vector3::zero();
  }

  if (b.shape == nullptr) {
    b.body.reset();
    b.retired.clear();
    return;
  }
  btVector3 aabbMin, aabbMax;
  b.shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
  const btVector3 half = (aabbMax - aabbMin) * 0.5f;
  b.motionThreshold = std::max(0.5f * std::min({half.x(), half.y(), half.z()}), kMinExtent);

  btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, nullptr, b.shape);
  info.m_friction = b.solids[0]->friction;
  info.m_restitution = b.solids[0]->bounciness;
  info.m_startWorldTransform = Bt(tp * b.shapeOffset);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.retired.clear();
  b.tag.layer = b.layer;
  AddBulletBody(b);
  for (ColliderSlot* t : b.triggers) t->dirty = true;
}

void WorldImpl::RebuildOwnObject(ColliderSlot& s) {
  RemoveBulletObject(s);
  Collider& c = *s.collider;
  const Transform& t = c.transform();
  s.desc = c.shapeDesc();
  s.isTrigger = c.isTrigger;
  s.friction = c.friction;
  s.bounciness = c.bounciness;
  s.layer = c.gameObject().layer();
  s.parent = t.parent();
  s.scale = t.lossyScale();
  Pose offset;
  s.shape = BuildShape(s.desc, s.scale, offset);
  Pose worldPose;
  if (s.body != nullptr) {
    const Transform& bt = s.body->rb->transform();
    ChainTo(t, &bt, s.chain, s.chainScale);
    const Pose rel{Vector3::Scale(s.body->scale, s.chain.position), s.chain.rotation};
    s.localPose = &t == &bt ? offset : rel * offset;
    worldPose = Pose{s.body->rb->_position, s.body->rb->_rotation} * s.localPose;
  } else {
    s.localPose = offset;
    worldPose = PoseOf(t) * offset;
  }
  s.matrix = t.localToWorldMatrix();
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setWorldTransform(Bt(worldPose));
  int flags = s.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  s.object->setFriction(s.friction);
  s.object->setRestitution(s.bounciness);
  s.tag = ObjectTag{s.isTrigger ? ObjectKind::Trigger : ObjectKind::Static, &s, s.body, s.layer, false};
  s.object->setUserPointer(&s.tag);
  // A still object takes part in the narrow phase only against awake bodies.
  const bool awake = s.body != nullptr && (s.body->kinematic || !s.body->rb->_sleeping);
  s.object->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
  AddBulletObject(s);
  s.dirty = false;
  WakeOverlapping(BoundsOf(s));
}

void WorldImpl::PlaceRidingTriggers(BodySlot& b, const Pose& bodyPose) {
  for (ColliderSlot* t : b.triggers) {
    if (!t->object) continue;
    t->object->setWorldTransform(Bt(bodyPose * t->localPose));
    world->updateSingleAabb(t->object.get());
  }
}

// --- keeping up with the scene -----------------------------------------------

void WorldImpl::SyncOwnObjectPose(ColliderSlot& s) {
  const Transform& t = s.collider->transform();
  if (t.lossyScale() != s.scale) {
    s.dirty = true;
    return;
  }
  WakeTouching(s.collider);
  s.object->setWorldTransform(Bt(PoseOf(t) * s.localPose));
  world->updateSingleAabb(s.object.get());
  s.matrix = t.localToWorldMatrix();
  WakeOverlapping(BoundsOf(s));
}

void WorldImpl::TeleportBody(BodySlot& b) {
  Rigidbody& rb = *b.rb;
  const Transform& t = rb.transform();
  const Pose tp = PoseOf(t);
  if (b.body) {
    const btTransform bt = Bt(tp * b.shapeOffset);
    if (b.kinematic) {
      // A teleport, not a move: nothing is pushed at the speed of the jump.
      b.body->setWorldTransform(bt);
      b.body->setInterpolationWorldTransform(bt);
    } else {
      b.body->setCenterOfMassTransform(bt);
    }
    world->updateSingleAabb(b.body.get());
  }
  rb._position = tp.position;
  rb._rotation = tp.rotation;
  b.matrix = t.localToWorldMatrix();
  b.teleported = true;
  PlaceRidingTriggers(b, tp);
  if (!b.kinematic) WakeBody(b);
}

void WorldImpl::ApplyBodyFields(BodySlot& b) {
  Rigidbody& rb = *b.rb;
  bool changed = false;
  bool readd = false;
  if (rb.isKinematic != b.kinematic) {
    b.kinematic = rb.isKinematic;
    readd = true;
    if (b.kinematic) {
      rb._velocity = rb._angularVelocity = Vector3::zero();
      rb._sleeping = false;
      b.sleepTimer = 0;
      if (b.body) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        // Start its moves from here, not from where it was last simulated.
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
      }
    } else {
      rb._sleeping = false;
      b.sleepTimer = 0;
    }
  }
  const float mass = SafeMass(rb.mass);
  if (mass != b.mass) {
    b.mass = mass;
    changed = true;
  }
  if (rb.useGravity != b.useGravity) {
    b.useGravity = rb.useGravity;
    changed = true;
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    b.linearFactor = LinearFactor(b.constraints);
    b.angularFactor = AngularFactor(b.constraints);
    changed = true;
  }
  if (IsContinuous(rb.collisionDetectionMode) != b.continuous) {
    b.continuous = IsContinuous(rb.collisionDetectionMode);
    changed = true;
  }
  const int layer = rb.gameObject().layer();
  if (layer != b.layer) {
    b.layer = layer;
    readd = true;
  }
  if (!b.body) return;
  if (readd && b.inWorld) {
    // Pairs are filtered when they are made: a kinematic or layer change needs fresh ones.
    RemoveBulletBody(b);
    AddBulletBody(b);
  } else if (changed || readd) {
    ConfigureBody(b);
  }
}

void WorldImpl::SyncScene() {
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderSlot& s = *colliders[i];
    Collider& c = *s.collider;
    const Transform& t = c.transform();
    if (t.parent() != s.parent) structureDirty = true;
    if (c.isTrigger != s.isTrigger) {
      structureDirty = true;
      continue;
    }
    if (s.dirty) continue;
    const bool edited = c.shapeDesc() != s.desc || c.friction != s.friction || c.bounciness != s.bounciness ||
                        c.gameObject().layer() != s.layer;
    if (s.body != nullptr && !s.isTrigger) {
      if (edited) {
        s.body->dirty = true;
      } else if (&t != &s.body->rb->transform()) {
        Pose chain;
        Vector3 scale;
        ChainTo(t, &s.body->rb->transform(), chain, scale);
        if (!(chain == s.chain) || scale != s.chainScale) s.body->dirty = true;
      }
      continue;
    }
    if (edited) {
      s.dirty = true;
    } else if (s.body != nullptr) {
      if (&t != &s.body->rb->transform()) {
        Pose chain;
        Vector3 scale;
        ChainTo(t, &s.body->rb->transform(), chain, scale);
        if (!(chain == s.chain) || scale != s.chainScale) s.dirty = true;
      }
    } else if (s.object && !SameMatrix(t.localToWorldMatrix(), s.matrix)) {
      SyncOwnObjectPose(s);
    }
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodySlot& b = *bodies[i];
    if (b.dirty) continue;
    ApplyBodyFields(b);
    const Transform& t = b.rb->transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    if (!SameMatrix(m, b.matrix)) {
      if (t.lossyScale() != b.scale) {
        b.dirty = true;
      } else {
        TeleportBody(b);
      }
    }
  }
  if (structureDirty) ResolveAttachments();
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i]->dirty) RebuildBody(*bodies[i]);
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderSlot& s = *colliders[i];
    if (s.dirty && (s.body == nullptr || s.isTrigger)) RebuildOwnObject(s);
  }
}

// --- sleep -------------------------------------------------------------------

void WorldImpl::SleepBody(BodySlot& b) {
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
}

void WorldImpl::WakeBody(BodySlot& b) {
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

void WorldImpl::WakeTouching(const Collider* c) {
  for (const Pair& p : pairs) {
    if (p.removed || (p.a.collider != c && p.b.collider != c)) continue;
    for (Rigidbody* rb : {p.a.body, p.b.body}) {
      if (rb != nullptr && rb->_slot != nullptr && rb->_sleeping) WakeBody(*rb->_slot);
    }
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
  if (a.body == nullptr && b.body == nullptr) return false;
  if (a.kind == ObjectKind::Trigger || b.kind == ObjectKind::Trigger) return true;
  return a.dynamic || b.dynamic;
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
      if (body.getActivationState() == ISLAND_SLEEPING) continue;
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

void WorldImpl::Step(float dt) {
  SyncScene();
  PushBodies(dt);
  world->stepSimulation(dt, 0, dt);
  PullBodies(dt);
  SweepTriggers();
  for (auto& b : bodies) b->teleported = false;
  GatherPairs();
  ++steps;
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
int PhysicsWorld::pairCount() const {
  int n = 0;
  for (const auto& p : _impl->pairs) n += p.removed ? 0 : 1;
  return n;
}
int PhysicsWorld::colliderCount() const { return static_cast<int>(_impl->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(_impl->bodies.size()); }

}  // namespace cantoss::physics3d
