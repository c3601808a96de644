// Step 1 of the 2D world: bringing the scene in. Bodies take their fields and any Transform
// move; colliders find the body they move with and are rebuilt when their shape, place on
// that body or material changed; joints take hold, let go or follow their fields.
#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/detail/World2DImpl.h"

namespace cantoss::physics2d {

using namespace detail;

namespace {

// Box2D divides by a shape's area; slivers are held at its linear slop.
constexpr float kMinimumExtent = 0.005f;

Vector2 Rotate(Vector2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

bool SameKey(const ShapeKey& a, const ShapeKey& b) {
  return a.valid && b.valid && a.kind == b.kind && a.owner == b.owner && Near(a.center, b.center) && Near(std::remainder(a.angle - b.angle, 2.0f * Mathf::PI), 0.0f) &&
         Near(a.half, b.half) && Near(a.radius, b.radius) && a.sensor == b.sensor && a.friction == b.friction &&
         a.bounciness == b.bounciness;
}

void SyncBody(BodySlot2D& slot) {
  Rigidbody2D& rb = *slot.component;
  b2Body* b = slot.body;
  const b2BodyType type = BodyTypeToB2(rb.bodyType);
  if (b->GetType() != type) {
    b->SetType(type);
    slot.massDirty = true;
  }
  const bool fixedRotation = HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
  if (b->IsFixedRotation() != fixedRotation) {
    b->SetFixedRotation(fixedRotation);
    slot.massDirty = true;
  }
  b->SetGravityScale(Sane(rb.gravityScale, -1e3f, 1e3f, 0.0f));
  b->SetLinearDamping(Sane(rb.drag, 0.0f, 1e6f, 0.0f));
  b->SetAngularDamping(Sane(rb.angularDrag, 0.0f, 1e6f, 0.0f));
  if (rb.mass != slot.appliedMass) slot.massDirty = true;

  if (!slot.moved) return;
  slot.moved = false;
  const Pose2D pose = ReadPose(rb.transform());
  if (SamePose(pose, slot.synced)) return;
  if (!Placeable(pose)) {
    if (!slot.warnedPlace) {
      Debug::LogWarning("Rigidbody2D of '" + rb.gameObject().name() +
                        "': its Transform is not at a place the 2D world can hold; the body stays where it was");
      slot.warnedPlace = true;
    }
    return;
  }
  {
    b->SetTransform(detail::ToB2(pose.position), pose.angle);
    b->SetAwake(true);
    slot.synced = pose;
  }
}

// The body's mass is the field's, spread over its solid shapes by area (over its triggers
// when it has nothing else). Box2D's own mass pass runs in single precision and stops the
// process when a shape far from the body's origin leaves it no inertia, so fixtures carry
// no density and the sums are done here, in double.
void ApplyMass(BodySlot2D& slot) {
  slot.massDirty = false;
  slot.appliedMass = slot.component->mass;
  b2Body* b = slot.body;
  if (b->GetType() != b2_dynamicBody) return;
  const double mass = Sane(slot.component->mass, 1e-4f, 1e9f, 1.0f);
  bool anySolid = false;
  for (const ColliderSlot2D* c : slot.colliders) anySolid = anySolid || !c->key.sensor;
  double area = 0, cx = 0, cy = 0, second = 0;  // second: sum of (own inertia + area * d^2) per unit density
  for (const ColliderSlot2D* c : slot.colliders) {
    if (anySolid && c->key.sensor) continue;
    const ShapeKey& k = c->key;
    double a = 0, own = 0;
    if (k.kind == Shape2D::Kind::Circle) {
      const double r = k.radius;
      a = Mathf::PI * r * r;
      own = 0.5 * a * r * r;
    } else {
      const double w = k.half.x, h = k.half.y;
      a = 4.0 * w * h;
      own = a * (w * w + h * h) / 3.0;
    }
    area += a;
    cx += a * k.center.x;
    cy += a * k.center.y;
    second += own + a * (static_cast<double>(k.center.x) * k.center.x + static_cast<double>(k.center.y) * k.center.y);
  }
  b2MassData md;
  md.mass = static_cast<float>(mass);
  if (area > 0) {
    cx /= area;
    cy /= area;
    const double density = mass / area;
    double inertia = density * second - mass * (cx * cx + cy * cy);  // about the centre
    // Box2D takes it about the origin and subtracts m c^2 in single precision: keep enough
    // of it to survive that.
    inertia = std::max(inertia, 1e-4 * mass * (cx * cx + cy * cy) + 1e-12);
    md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    md.I = static_cast<float>(inertia + mass * (cx * cx + cy * cy));
  } else {
    md.center.SetZero();
    md.I = static_cast<float>(0.125 * mass);  // no shape: a disc of radius 0.5
  }
  b->SetMassData(&md);
}

}  // namespace

void PhysicsWorld2D::SyncScene() {
  World2DImpl& w = *_impl;
  w.movedTransforms.TakeComponents([](Component& comp) {
    if (auto* c = dynamic_cast<Collider2D*>(&comp)) {
      if (c->_slot != nullptr) c->_slot->moved = true;
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(&comp)) {
      if (rb->_slot != nullptr) rb->_slot->moved = true;
    }
  });
  for (auto& b : w.bodies) SyncBody(*b);

  for (auto& slotPtr : w.colliders) {
    ColliderSlot2D& slot = *slotPtr;
    Collider2D& c = *slot.component;
    Rigidbody2D* rb = c.attachedRigidbody();
    BodySlot2D* owner = rb != nullptr ? rb->_slot : nullptr;
    const Shape2D shape = c.shape();
    // Poses are read only for what moved: a still collider with the fields and body it had
    // would work out the key it has.
    if (!slot.moved && slot.looked && slot.key.valid && slot.fixture != nullptr && owner == slot.owner &&
        shape.kind == slot.shape.kind && shape.size == slot.shape.size && shape.radius == slot.shape.radius &&
        c.offset == slot.offset && c.isTrigger == slot.isTrigger && c.friction == slot.friction &&
        c.bounciness == slot.bounciness) {
      continue;
    }
    slot.moved = false;
    slot.looked = false;
    const Vector3 scale3 = c.transform().lossyScale();
    const Vector2 scale(Sane(std::fabs(scale3.x), 0.0f, 1e4f, 1.0f), Sane(std::fabs(scale3.y), 0.0f, 1e4f, 1.0f));
    const Pose2D own = ReadPose(c.transform());
    if (!Placeable(own)) continue;  // kept where it was, like a body out of reach

    ShapeKey key;
    key.kind = shape.kind;
    key.owner = owner;
    if (owner != nullptr) {
      key.center = Rotate(own.position - owner->synced.position, -owner->synced.angle);
      key.angle = std::remainder(own.angle - owner->synced.angle, 2.0f * Mathf::PI);
    }
    key.center = Sane(key.center + Rotate(Vector2::Scale(Sane(c.offset, kWorldLimit), scale), key.angle), kWorldLimit);
    key.half = Vector2(Sane(std::fabs(shape.size.x * scale.x) * 0.5f, kMinimumExtent, kMaxExtent, kMinimumExtent),
                       Sane(std::fabs(shape.size.y * scale.y) * 0.5f, kMinimumExtent, kMaxExtent, kMinimumExtent));
    key.radius = Sane(std::fabs(shape.radius) * std::max(scale.x, scale.y), kMinimumExtent, kMaxExtent, kMinimumExtent);
    key.sensor = c.isTrigger;
    key.friction = Sane(c.friction, 0.0f, 1e3f, 0.0f);
    key.bounciness = Sane(c.bounciness, 0.0f, 1.0f, 0.0f);
    key.valid = true;

    if (!SameKey(key, slot.key) || slot.fixture == nullptr) {
      if (slot.fixture != nullptr) {
        b2Body* holder = slot.owner != nullptr ? slot.owner->body : slot.ground;
        holder->DestroyFixture(slot.fixture);
        slot.fixture = nullptr;
      }
      if (slot.owner != nullptr) {
        std::erase(slot.owner->colliders, &slot);
        slot.owner->massDirty = true;
      }
      if (owner != nullptr && slot.ground != nullptr) {
        w.world.DestroyBody(slot.ground);
        slot.ground = nullptr;
      }
      if (owner == nullptr && slot.ground == nullptr) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = detail::ToB2(own.position);
        def.angle = own.angle;
        slot.ground = w.world.CreateBody(&def);
        slot.groundPose = own;
      }
      b2PolygonShape box;
      b2CircleShape circle;
      b2FixtureDef fd;
      if (shape.kind == Shape2D::Kind::Box) {
        box.SetAsBox(key.half.x, key.half.y, detail::ToB2(key.center), key.angle);
        fd.shape = &box;
      } else {
        circle.m_p = detail::ToB2(key.center);
        circle.m_radius = key.radius;
        fd.shape = &circle;
      }
      fd.density = 0.0f;  // see ApplyMass
      fd.friction = key.friction;
      fd.restitution = key.bounciness;
      fd.isSensor = key.sensor;
      fd.userData.pointer = reinterpret_cast<uintptr_t>(&slot);
      slot.fixture = (owner != nullptr ? owner->body : slot.ground)->CreateFixture(&fd);
      slot.owner = owner;
      slot.key = key;
      if (owner != nullptr) {
        owner->colliders.push_back(&slot);
        owner->massDirty = true;
      }
    }
    if (slot.ground != nullptr && !SamePose(own, slot.groundPose)) {
      slot.ground->SetTransform(detail::ToB2(own.position), own.angle);
      slot.groundPose = own;
    }
    slot.looked = true;
    slot.shape = shape;
    slot.offset = c.offset;
    slot.isTrigger = c.isTrigger;
    slot.friction = c.friction;
    slot.bounciness = c.bounciness;
  }

  for (auto& b : w.bodies) {
    if (b->massDirty) ApplyMass(*b);
  }

  for (auto& jp : w.joints) {
    JointSlot2D& j = *jp;
    RelativeJoint2D& c = *j.component;
    Rigidbody2D* ownBody = c.attachedRigidbody();
    BodySlot2D* own = ownBody != nullptr ? ownBody->_slot : nullptr;
    Rigidbody2D* other = c.connectedBody.get();
    BodySlot2D* connected = other != nullptr ? other->_slot : nullptr;
    const bool possible = own != nullptr && (other == nullptr || (connected != nullptr && connected != own));
    if (j.joint != nullptr && (!possible || j.own != own || j.connected != connected || j.collideConnected != c.enableCollision)) {
      w.world.DestroyJoint(j.joint);
      j.joint = nullptr;
    }
    if (!possible) continue;
    if (j.joint == nullptr) {
      if (connected == nullptr && w.anchor == nullptr) {
        b2BodyDef def;
        w.anchor = w.world.CreateBody(&def);
      }
      b2MotorJointDef def;
      def.Initialize(connected != nullptr ? connected->body : w.anchor, own->body);
      def.collideConnected = c.enableCollision;
      if (c.autoConfigureOffset && !j.configured) {
        c.linearOffset = FromB2(def.linearOffset);
        c.angularOffset = def.angularOffset;
      }
      j.configured = true;
      j.joint = static_cast<b2MotorJoint*>(w.world.CreateJoint(&def));
      j.own = own;
      j.connected = connected;
      j.collideConnected = c.enableCollision;
    }
    j.joint->SetLinearOffset(detail::ToB2(Sane(c.linearOffset, 2 * kWorldLimit)));
    j.joint->SetAngularOffset(Sane(c.angularOffset, -1e6f, 1e6f, 0.0f));
    j.joint->SetMaxForce(Sane(c.maxForce, 0.0f, kMaxPush, 0.0f));
    j.joint->SetMaxTorque(Sane(c.maxTorque, 0.0f, kMaxPush, 0.0f));
    j.joint->SetCorrectionFactor(Sane(c.correctionFactor, 0.0f, 1.0f, 0.3f));
  }
}

}  // namespace cantoss::physics2d
