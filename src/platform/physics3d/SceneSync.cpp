// Bringing the scene into Bullet: objects for colliders and bodies, their shapes, which
// body each collider belongs to, and every edit and Transform move since the last look.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/detail/BodyMath.h"
#include "platform/physics3d/detail/WorldImpl.h"

namespace cantoss::physics3d::detail {
namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
btTransform Bt(const Pose& p) { return btTransform(Bt(p.rotation), Bt(p.position)); }
Vector3 Ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Compares bits, not values: a matrix holding NaN still equals its own copy, so it does not count
// as moved at each look, while 0 against -0 merely costs an extra sync.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
// Makes any number usable as a shape size: a negative one counts by its magnitude, and zero, NaN
// or infinity end up as kMinExtent.
float Extent(float v) { return std::max(std::fabs(Finite(v, 0.0f)), kMinExtent); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// --- Bullet objects ----------------------------------------------------------

void WorldImpl::AddBulletBody(BodySlot& b) {
  // Set even when the method returns early, as in the other methods here that touch Bullet's
  // objects, so the coming step is not skipped as one in which nothing changed.
  stepNeeded = true;
  if (b.inWorld || !b.body) return;
  // Configured before it goes in: Bullet sorts bodies by their flags when they are added.
  ConfigureBody(b);
  // AllFilter on both sides replaces Bullet's default groups, which would keep static and
  // kinematic objects from pairing with each other. The layer travels in the tag instead.
  world->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  // Repeated after adding, because addRigidBody may overwrite a body's gravity with the Bullet
  // world's own.
  b.body->setGravity(b.useGravity && !b.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
  b.inWorld = true;
}

// Only takes the body out of the world; the btRigidBody itself stays alive and can be added again,
// as a layer change does.
void WorldImpl::RemoveBulletBody(BodySlot& b) {
  stepNeeded = true;
  if (!b.inWorld) return;
  world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void WorldImpl::AddBulletObject(ColliderSlot& c) {
  stepNeeded = true;
  if (!c.object) return;
  world->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::RemoveBulletObject(ColliderSlot& c) {
  stepNeeded = true;
  if (!c.object) return;
  // Out of the world first, then destroyed: Bullet holds a plain pointer to the object.
  world->removeCollisionObject(c.object.get());
  c.object.reset();
}

// Pushes the slot's copies of the fields into the Bullet body. It needs both b.body and b.shape,
// and may be repeated on a body already in the world, which is how ApplyBodyFields uses it.
void WorldImpl::ConfigureBody(BodySlot& b) {
  stepNeeded = true;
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
  // Clears the static flag that a mass of 0 has just set, then marks the body kinematic if it is.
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
    // The force variant is needed because setActivationState refuses to leave
    // DISABLE_DEACTIVATION, the state an awake body is kept in.
    body.forceActivationState(ISLAND_SLEEPING);
  } else {
    body.forceActivationState(DISABLE_DEACTIVATION);
  }
}

// Bakes the scale into the shape's dimensions and returns the scaled centre through offset, so the
// Bullet shape itself carries no scale. Sizes use the magnitude of the scale but the centre keeps
// its sign: a centre x of 1 under a scale of -2 lies at -2, while the size is doubled.
std::unique_ptr<btCollisionShape> WorldImpl::BuildShape(const ShapeDesc& d, Vector3 scale, Pose& offset) const {
  const Vector3 s = Abs(scale);
  const Vector3 center{Finite(d.center.x, 0), Finite(d.center.y, 0), Finite(d.center.z, 0)};
  offset = {Vector3::Scale(center, scale), Quaternion::identity()};
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      // Bullet wants half extents: a size of 2 under a scale of 1.5 gives 1.5.
      return std::make_unique<btBoxShape>(
          btVector3(Extent(d.size.x * s.x) * 0.5f, Extent(d.size.y * s.y) * 0.5f, Extent(d.size.z * s.z) * 0.5f));
    case ShapeDesc::Kind::Sphere:
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 3,
      // 2) becomes 1.5.
      return std::make_unique<btSphereShape>(Extent(d.size.x * std::max({s.x, s.y, s.z})));
    case ShapeDesc::Kind::Capsule: {
      const int axis = std::clamp<int>(d.axis, 0, 2);
      // The two axes other than the capsule's own; the larger sets the radius.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = Extent(d.size.x * across);
      // size.y is the full height, caps included, but Bullet counts only the part between the cap
      // centres. Radius 0.5 and height 2 leave 1; with height 1 nothing is left, and the capsule
      // becomes a plain sphere.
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
  // Reached only by a kind outside the enum; callers still get a shape, never null.
  return std::make_unique<btSphereShape>(kMinExtent);
}

// --- attachments and rebuilds ------------------------------------------------

BodySlot* WorldImpl::NearestBody(const Collider& c) {
  // Starts at the collider's own object and climbs, so the closest body wins. A Rigidbody without
  // a slot is not registered and is passed over in favour of one further up.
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
  // Reads the slot's flag, not the component's: it tells how the collider was attached, which
  // decides what has to be undone. A trigger has its own Bullet object, a solid is part of the
  // body's shape.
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

// Finds each collider's body again after a change of structure and moves those whose body or
// trigger state differs. It only edits lists and marks slots dirty, apart from dropping old Bullet
// objects; the rebuilds that follow in SyncScene do the construction.
void WorldImpl::ResolveAttachments() {
  structureDirty = false;
  for (auto& up : colliders) {
    ColliderSlot& s = *up;
    Collider& c = *s.collider;
    s.parent = c.transform().parent();
    BodySlot* want = NearestBody(c);
    const bool wantTrigger = c.isTrigger;
    // False for a collider that has neither an object nor a body yet, so a new one is always taken
    // through, even when no body is wanted.
    const bool built = s.object || s.body != nullptr;
    if (built && want == s.body && wantTrigger == s.isTrigger) continue;
    if (s.body != nullptr) {
      DetachFromBody(s);
    } else {
      RemoveBulletObject(s);
    }
    // Only after the detach above, which still needs the old value.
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

// Builds the body anew from its components: refreshes the slot's copies, makes a shape for each
// solid, then creates and adds the Bullet body. It comes out of the world first because the old
// shapes are replaced on the way.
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
    // The chain is in the body's unscaled local space, so its position takes the body's scale: 1
    // along x under a scale of 2 ends up 2 away. A collider on the body's own object has no chain,
    // only its offset.
    const Pose rel{Vector3::Scale(b.scale, s.chain.position), s.chain.rotation};
    s.localPose = &ct == &bt ? offset : rel * offset;
    s.childIndex = static_cast<int>(i);
    s.dirty = false;
  }

  b.compound.reset();
  b.shape = nullptr;
  // A lone solid is used directly, with the Bullet body placed at the collider's centre; this puts
  // the centre of mass there. Several go into a compound whose origin is the Transform's.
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
  // For the way back, from Bullet's pose to the Transform's.
  b.shapeOffsetInverse = b.shapeOffset.Inverse();

  const Pose tp = PoseOf(bt);
  rb._position = tp.position;
  rb._rotation = tp.rotation;
  b.matrix = bt.localToWorldMatrix();
  b.dirty = false;
  b.sleepTimer = 0;
  // A rebuilt body starts awake. One that slept, or is kinematic, starts with zero velocity; an
  // awake dynamic one keeps the velocity held in the component.
  if (rb._sleeping || b.kinematic) {
    rb._sleeping = false;
    rb._velocity = rb._angularVelocity = Vector3::zero();
  }

  // Without a solid there is nothing for Bullet to simulate, so the slot stays registered with no
  // Bullet body. Other methods therefore check b.body.
  if (b.shape == nullptr) {
    b.body.reset();
    b.retired.clear();
    return;
  }
  btVector3 aabbMin, aabbMax;
  b.shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
  const btVector3 half = (aabbMax - aabbMin) * 0.5f;
  // Half of the smallest half extent: a box of 1 x 0.4 x 2 has half extents 0.5, 0.2 and 1, giving
  // 0.1. The floor matters because Bullet takes a threshold of 0 as continuous detection switched
  // off.
  b.motionThreshold = std::max(0.5f * std::min({half.x(), half.y(), half.z()}), kMinExtent);

  btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, nullptr, b.shape);
  // Bullet has one friction and one restitution per body, so the first solid speaks for the whole
  // compound.
  info.m_friction = b.solids[0]->friction;
  info.m_restitution = b.solids[0]->bounciness;
  // With the body at height 2 and its only collider centred 1 above it, Bullet's body starts at
  // height 3.
  info.m_startWorldTransform = Bt(tp * b.shapeOffset);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  // Only now does no Bullet body point at the shapes kept back by DetachFromBody.
  b.retired.clear();
  b.tag.layer = b.layer;
  AddBulletBody(b);
  // Their local poses depend on the body's scale and chain, so they are rebuilt too, later in the
  // same SyncScene.
  for (ColliderSlot* t : b.triggers) t->dirty = true;
}

// Makes the separate Bullet object of a trigger, or of a solid that belongs to no body. Everything
// is read afresh, so it serves for the first build and for later edits alike.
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
    // Uses the pose held in the Rigidbody, which is why SyncScene rebuilds bodies before these
    // objects.
    worldPose = Pose{s.body->rb->_position, s.body->rb->_rotation} * s.localPose;
  } else {
    s.localPose = offset;
    worldPose = PoseOf(t) * offset;
  }
  s.matrix = t.localToWorldMatrix();
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setWorldTransform(Bt(worldPose));
  // An object riding on a body will be moved again, hence kinematic; one without a body is static.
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
  // Sleeping bodies at this place must notice that something has appeared or changed there.
  WakeOverlapping(BoundsOf(s));
}

void WorldImpl::PlaceRidingTriggers(BodySlot& b, const Pose& bodyPose) {
  stepNeeded = true;
  for (ColliderSlot* t : b.triggers) {
    if (!t->object) continue;
    t->object->setWorldTransform(Bt(bodyPose * t->localPose));
    // The object was moved by hand, so its broadphase box is brought up to date here as well.
    world->updateSingleAabb(t->object.get());
  }
}

// --- keeping up with the scene -----------------------------------------------

void WorldImpl::SyncOwnObjectPose(ColliderSlot& s) {
  // For an object without a body. A new scale needs a new shape, so it is only marked dirty and
  // the last loop of SyncScene rebuilds it; otherwise the pose alone is replaced.
  stepNeeded = true;
  const Transform& t = s.collider->transform();
  if (t.lossyScale() != s.scale) {
    s.dirty = true;
    return;
  }
  // Wakes before and after the move: first what touched the object at its old place, such as a
  // body resting on it, then what it overlaps at the new one.
  WakeTouching(s.collider);
  s.object->setWorldTransform(Bt(PoseOf(t) * s.localPose));
  world->updateSingleAabb(s.object.get());
  s.matrix = t.localToWorldMatrix();
  WakeOverlapping(BoundsOf(s));
}

// Places the body where its Transform now is, leaving its velocity alone and taking its triggers
// along. The scale must be unchanged, since the shapes are kept; SyncScene sends a scale change to
// RebuildBody instead.
void WorldImpl::TeleportBody(BodySlot& b) {
  stepNeeded = true;
  Rigidbody& rb = *b.rb;
  const Transform& t = rb.transform();
  const Pose tp = PoseOf(t);
  if (b.body) {
    const btTransform bt = Bt(tp * b.shapeOffset);
    // Bullet derives a kinematic body's speed from the gap between its interpolation pose and its
    // world pose, so both are set. Otherwise a jump of 10 m in a step of 0.02 s would count as 500
    // m/s.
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

// Compares the component with the slot's copies and applies only the differences, without building
// a new body or shape. The copies are updated even when there is no Bullet body.
void WorldImpl::ApplyBodyFields(BodySlot& b) {
  Rigidbody& rb = *b.rb;
  bool changed = false;
  bool readd = false;
  if (rb.isKinematic != b.kinematic) {
    b.kinematic = rb.isKinematic;
    changed = true;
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
      // Turned dynamic, it starts awake and must rest for the full time again before it may sleep.
      rb._sleeping = false;
      b.sleepTimer = 0;
    }
  }
  // Compared after clamping, so an edit between two values below the minimum mass changes nothing.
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
    // Pairs are filtered when they are made: a layer change needs fresh ones.
    RemoveBulletBody(b);
    // Adding configures the body too, so other fields edited at the same time are covered.
    AddBulletBody(b);
  } else if (changed || readd) {
    ConfigureBody(b);
  }
}

WorldImpl::ComponentKind WorldImpl::KindOf(Component& comp) {
  // A moving object's components are asked about at every step: each type is cast once,
  // then known by the address of its type_info.
  const std::type_info* type = &typeid(comp);
  // Should one type have two type_info addresses, it merely gets a second entry with the same
  // kind.
  for (const auto& [known, kind] : componentKinds) {
    if (known == type) return kind;
  }
  const ComponentKind kind = dynamic_cast<Collider*>(&comp) != nullptr    ? ComponentKind::Collider
                             : dynamic_cast<Rigidbody*>(&comp) != nullptr ? ComponentKind::Body
                                                                           : ComponentKind::Other;
  componentKinds.emplace_back(type, kind);
  return kind;
}

// Only sets flags on the slots; SyncScene acts on them in registration order, whatever order the
// moves came in. A component without a slot is not registered and is ignored.
void WorldImpl::TakeMoved() {
  movedTransforms.TakeComponents([this](Component& comp) {
    switch (KindOf(comp)) {
      case ComponentKind::Collider:
        if (auto* s = static_cast<Collider&>(comp)._slot) s->moved = true;
        break;
      case ComponentKind::Body:
        if (auto* s = static_cast<Rigidbody&>(comp)._slot) s->moved = true;
        break;
      case ComponentKind::Other:
        break;
    }
  });
}

// Compares first, then resolves attachments, then rebuilds bodies, then separate objects. Each
// stage may mark work for the ones after it, so the order must stay.
void WorldImpl::SyncScene() {
  const bool anyMoved = !movedTransforms.empty();
  TakeMoved();
  // The fields that shape Bullet's objects are Stamped and a layer change bumps the
  // structure stamp, so while neither stamp moved and no Transform did, nothing here can
  // differ from the last look. Otherwise every collider and body is compared, poses,
  // parents and chains only where a Transform moved. The order of the Bullet calls is the
  // colliders' and bodies' registration order, as it always was, so a run stays the same
  // step for step.
  const bool edited = editsSeen != FieldEdits::stamp || structureSeen != StructureEdits::stamp;
  if (!edited && !anyMoved && !structureDirty) return;
  editsSeen = FieldEdits::stamp;
  structureSeen = StructureEdits::stamp;
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderSlot& s = *colliders[i];
    Collider& c = *s.collider;
    const bool moved = s.moved;
    s.moved = false;
    // Without an edit anywhere, a collider that did not move has nothing to compare.
    if (!edited && !moved) continue;
    const Transform& t = c.transform();
    // Under a new parent the nearest body may be a different one.
    if (moved && t.parent() != s.parent) structureDirty = true;
    if (c.isTrigger != s.isTrigger) {
      structureDirty = true;
      continue;
    }
    if (s.dirty) continue;
    // This one speaks of the single collider and hides the outer edited, which says only that
    // something somewhere was written.
    const bool edited = c.shapeDesc() != s.desc || c.friction != s.friction || c.bounciness != s.bounciness ||
                        c.gameObject().layer() != s.layer;
    if (s.body != nullptr && !s.isTrigger) {
      if (edited) {
        s.body->dirty = true;
      } else if (moved && &t != &s.body->rb->transform()) {
        Pose chain;
        Vector3 scale;
        ChainTo(t, &s.body->rb->transform(), chain, scale);
        // A collider that moved along with its body has the same chain as before and needs
        // nothing; only a move relative to the body changes the shape and calls for a rebuild.
        if (!(chain == s.chain) || scale != s.chainScale) s.body->dirty = true;
      }
      continue;
    }
    if (edited) {
      s.dirty = true;
    } else if (s.body != nullptr) {
      if (moved && &t != &s.body->rb->transform()) {
        Pose chain;
        Vector3 scale;
        ChainTo(t, &s.body->rb->transform(), chain, scale);
        if (!(chain == s.chain) || scale != s.chainScale) s.dirty = true;
      }
    } else if (moved && s.object && !SameMatrix(t.localToWorldMatrix(), s.matrix)) {
      SyncOwnObjectPose(s);
    }
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodySlot& b = *bodies[i];
    const bool moved = b.moved;
    b.moved = false;
    // A dirty body is rebuilt below, and the rebuild reads its fields and pose anyway.
    if (b.dirty) continue;
    if (edited) ApplyBodyFields(b);
    if (!moved) continue;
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
    // Solids on a body are left out: RebuildBody has built their shapes and cleared their flags.
    if (s.dirty && (s.body == nullptr || s.isTrigger)) RebuildOwnObject(s);
  }
}

}  // namespace cantoss::physics3d::detail
