#pragma once
// The 2D world's private state, shared by the physics2d sources only (it brings in Box2D).
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/RelativeJoint2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace cantoss::physics2d::detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline b2BodyType BodyTypeToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// A Transform's place in the plane: x, y and its turn about z (radians), read through its
// right axis so that any tilt about x or y is ignored.
struct Pose2D {
  Vector2 position;
  float angle = 0;
};
inline Pose2D ReadPose(const Transform& t) {
  const Vector3 p = t.position();
  const Vector3 right = t.rotation() * Vector3::right();
  return {{p.x, p.y}, std::atan2(right.y, right.x)};
}
// Poses read back from a Transform carry float noise; a move smaller than this is none.
inline bool SamePose(const Pose2D& a, const Pose2D& b) {
  constexpr float kLinear = 1e-5f, kAngular = 1e-5f;
  float turn = std::remainder(a.angle - b.angle, 2.0f * Mathf::PI);
  return std::fabs(a.position.x - b.position.x) <= kLinear && std::fabs(a.position.y - b.position.y) <= kLinear &&
         std::fabs(turn) <= kAngular;
}

// Box2D is built with its checks on: a value that is not a number, or one so large that
// its square overflows, stops the process inside it. Everything the world hands Box2D
// passes through these first; a Transform out in such places is not followed.
inline constexpr float kWorldLimit = 1e5f;  // metres from the origin
inline constexpr float kMaxExtent = 1e4f;   // metres, half a shape's size
inline constexpr float kMaxSpeed = 1e4f;    // m/s, rad/s (Box2D moves at most 2 m a step anyway)
inline constexpr float kMaxPush = 1e9f;     // N, N s, N m

inline float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
inline Vector2 Sane(Vector2 v, float limit) { return {Sane(v.x, -limit, limit, 0), Sane(v.y, -limit, limit, 0)}; }
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool Placeable(const Pose2D& p) {
  return Finite(p.position) && std::fabs(p.position.x) <= kWorldLimit && std::fabs(p.position.y) <= kWorldLimit &&
         std::isfinite(p.angle);
}
inline Pose2D Clamped(const Pose2D& p) { return {Sane(p.position, kWorldLimit), Sane(p.angle, -Mathf::PI, Mathf::PI, 0)}; }

struct ColliderSlot2D;
struct BodySlot2D;

// Puts the body's pose into its Transform (keeping the Transform's z) and remembers it.
void WritePose(BodySlot2D& slot);

struct BodySlot2D {
  Rigidbody2D* component = nullptr;
  b2Body* body = nullptr;
  std::vector<ColliderSlot2D*> colliders;  // whose fixtures are on this body
  Pose2D synced;                 // what the Transform held when the world last wrote or read it
  bool moved = true;             // its Transform changed since the world last read it
  bool massDirty = true;
  float appliedMass = -1;
  b2Vec2 preStepPosition{0, 0};
  b2Vec2 preStepVelocity{0, 0};
  b2Vec2 velocityBeforeMove{0, 0};
  float angularVelocityBeforeMove = 0;
  bool moving = false, turning = false;  // a MovePosition / MoveRotation runs this step
  bool warnedPlace = false;              // told the log its Transform is out of reach
  b2Vec2 moveTarget{0, 0};
  float turnTarget = 0;
};

// What a fixture was built from; a different one rebuilds it.
struct ShapeKey {
  Shape2D::Kind kind = Shape2D::Kind::Box;
  BodySlot2D* owner = nullptr;
  Vector2 center;    // in the owner's frame (or the collider's own, while static)
  float angle = 0;   // of the shape in that frame, radians
  Vector2 half;      // Box: half extents after scale
  float radius = 0;  // Circle, after scale
  bool sensor = false;
  float friction = 0, bounciness = 0;
  bool valid = false;
};

struct ColliderSlot2D {
  Collider2D* component = nullptr;
  uint64_t id = 0;              // the component's instance id: the order of pairs
  BodySlot2D* owner = nullptr;  // the body the fixture is on; nullptr: on `ground`
  b2Body* ground = nullptr;     // its own static body while no Rigidbody2D holds it
  b2Fixture* fixture = nullptr;
  ShapeKey key;
  Pose2D groundPose;
  // The collider's own fields as the key was last worked out from them: while they and its
  // body stay and its Transform does not move, the key would come out the same.
  bool moved = true;            // its Transform changed since the world last looked
  bool looked = false;
  Shape2D shape;
  Vector2 offset;
  bool isTrigger = false;
  float friction = 0, bounciness = 0;
};

struct JointSlot2D {
  RelativeJoint2D* component = nullptr;
  b2MotorJoint* joint = nullptr;
  BodySlot2D* connected = nullptr;  // nullptr: the world's anchor
  BodySlot2D* own = nullptr;
  bool collideConnected = false;
  bool configured = false;  // autoConfigureOffset has been done
};

// A touching pair, lower instance id first.
struct Pair2D {
  uint64_t idA = 0, idB = 0;
  Ref<Collider2D> a, b;
  bool trigger = false;
  bool entered = false;  // its enter has been told
};

struct ContactEvent2D {
  enum class Kind { Enter, Stay, Exit };
  Kind kind = Kind::Enter;
  uint64_t idA = 0, idB = 0;
  Ref<Collider2D> a, b;
  bool trigger = false;
  int pointCount = 0;
  Vector2 points[2];
  float separations[2] = {0, 0};
  Vector2 normal;  // from a towards b
  Vector2 velocityA, velocityB;
};

struct World2DImpl {
  World2DImpl() : world(b2Vec2(0.0f, -9.81f)) {}

  b2World world;
  // The Transforms of the registered bodies and colliders that moved since the last sync.
  TransformWatch movedTransforms;
  std::vector<std::unique_ptr<BodySlot2D>> bodies;
  std::vector<std::unique_ptr<ColliderSlot2D>> colliders;
  std::vector<std::unique_ptr<JointSlot2D>> joints;
  b2Body* anchor = nullptr;  // a static body at the origin, for joints held to the world
  std::vector<Pair2D> pairs;  // sorted by (idA, idB)
  std::vector<Pair2D> scratch;
  std::vector<ContactEvent2D> events;
  float lastDt = 0.02f;
  int64_t steps = 0;
  // While a contact is being told, exits that its hooks cause wait here and are told as
  // soon as it is done, so no component hears a pair's exit in the middle of its enter.
  bool telling = false;
  std::vector<ContactEvent2D> deferred;

  // World2DContacts.cpp
  void GatherContacts();
  void DispatchEvents();
  void Announce(const ContactEvent2D& event);
  // Ends every pair of the collider: removes them and tells the exits.
  void EndPairsOf(Collider2D& collider);
  Pair2D* FindPair(uint64_t idA, uint64_t idB);
};

inline void WritePose(BodySlot2D& slot) {
  Transform& t = slot.component->transform();
  const b2Vec2 p = slot.body->GetPosition();
  const float z = t.position().z;
  t.SetPositionAndRotation(Vector3(p.x, p.y, z), Quaternion::Euler(0, 0, slot.body->GetAngle() * Mathf::Rad2Deg));
  slot.synced = ReadPose(t);
}

inline ColliderSlot2D* SlotOf(b2Fixture* f) {
  return reinterpret_cast<ColliderSlot2D*>(f->GetUserData().pointer);
}

}  // namespace cantoss::physics2d::detail
