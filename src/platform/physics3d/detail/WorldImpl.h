#pragma once
// Private to physics3d: what the world keeps beside each registered collider and body, the
// touching pairs, and the world's own state. Bullet's classes are only named here; the
// module's .cpp files include Bullet's headers.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Physics.h"
#include "platform/physics3d/detail/ShapeDesc.h"

class btCollisionObject;
class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
struct btOverlapFilterCallback;

namespace cantoss {
class GameObject;
class Transform;
}  // namespace cantoss

namespace cantoss::physics3d {

class Collider;
class Rigidbody;

namespace detail {

// A rigid placement without scale.
struct Pose {
  Vector3 position;
  Quaternion rotation;

  Pose operator*(const Pose& o) const { return {position + rotation * o.position, rotation * o.rotation}; }
  Pose Inverse() const {
    const Quaternion inv = Quaternion::Inverse(rotation);
    return {inv * -position, inv};
  }
  friend bool operator==(const Pose&, const Pose&) = default;
};

struct BodySlot;
struct ColliderSlot;

enum class ObjectKind : uint8_t { Static, Trigger, Body };

// What the user pointer of every Bullet object of ours leads to.
struct ObjectTag {
  ObjectKind kind = ObjectKind::Static;
  ColliderSlot* collider = nullptr;  // Static, Trigger: the collider
  BodySlot* body = nullptr;          // Body: the body; Trigger: the body it rides on, if any
  int layer = 0;
  bool dynamic = false;              // Body: simulated (not kinematic)
};

struct ColliderSlot {
  Collider* collider = nullptr;
  uint64_t id = 0;                   // instance id: the order pairs are dispatched in
  bool moved = false;                // its Transform changed since the last sync
  BodySlot* body = nullptr;          // the body it belongs to, nullptr when static
  // As last built, to notice edits.
  ShapeDesc desc;
  bool isTrigger = false;             // as built: a trigger has its own object
  float friction = 0.6f;
  float bounciness = 0.0f;
  Vector3 scale = Vector3::one();    // the Transform's lossy scale
  int layer = 0;
  const Transform* parent = nullptr; // to notice re-parenting
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers: their own Bullet object.
  ObjectTag tag;
  std::unique_ptr<btCollisionObject> object;
  Matrix4x4 matrix;                  // the Transform's localToWorldMatrix() as last synced
  // Placement of the shape: for a body's collider, in the body's frame (its Transform,
  // unscaled); for its own object, relative to its own Transform. Center included.
  Pose localPose;
  // Body colliders on another object than the body's: the chain of local Transforms up
  // to the body, to notice a child being moved.
  Pose chain;
  Vector3 chainScale = Vector3::one();
  int childIndex = -1;               // in the body's compound
  Bounds bounds;                     // world box as last placed
  bool dirty = true;                 // shape or object to rebuild
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  uint64_t id = 0;
  bool moved = false;                 // its Transform changed since the last sync
  ObjectTag tag;
  std::unique_ptr<btRigidBody> body;  // nullptr for a body without colliders
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = nullptr;  // the compound, or the single collider's shape
  std::vector<ColliderSlot*> solids;  // by compound child index
  std::vector<ColliderSlot*> triggers;
  // Shapes of colliders that left while Bullet may still point at them; freed at rebuild.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  // The Bullet body's frame relative to the Transform: the single collider's placement
  // (its centre becomes the centre of mass), identity for a compound.
  Pose shapeOffset;
  Pose shapeOffsetInverse;
  Matrix4x4 matrix;                   // the Transform's localToWorldMatrix() as last written
  Vector3 scale = Vector3::one();
  // Fields as last applied.
  float mass = 1.0f;
  bool kinematic = false;
  bool useGravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  bool continuous = false;
  int layer = 0;
  Vector3 linearFactor = Vector3::one();
  Vector3 angularFactor = Vector3::one();
  Vector3 localInertia = Vector3::one();
  float motionThreshold = 0.0f;       // metres per step past which a continuous body sweeps
  float sleepTimer = 0.0f;
  // Before the step: the Bullet frame and the velocity, for sweeps and relative velocities.
  Pose prePose;
  Vector3 preVelocity;
  bool inWorld = false;
  bool dirty = true;                  // shape to rebuild
  bool teleported = false;            // moved by Transform this step: no sweep
  bool kinematicMoved = false;        // MovePosition/MoveRotation this step
};

// One side of a touching pair, as the hooks see it.
struct PairSide {
  Collider* collider = nullptr;
  cantoss::detail::HandleId handle;
  Rigidbody* body = nullptr;          // the body the collider belongs to
  cantoss::detail::HandleId bodyHandle;
};

struct StoredContact {
  Vector3 point;
  Vector3 normalOnB;                  // from b towards a
  float separation = 0;
  float impulse = 0;
};

struct Pair {
  uint64_t ida = 0, idb = 0;          // ida < idb
  PairSide a, b;
  bool trigger = false;
  bool awake = false;                 // one side simulated this step
  uint8_t enteredSides = 0;           // bit 0: a was told of the enter; bit 1: b
  bool removed = false;               // a collider went during this dispatch
  uint32_t contactOffset = 0, contactCount = 0;  // in WorldImpl::contacts
  Vector3 relativeVelocity;           // b's velocity minus a's before the step
};

enum class EventKind : uint8_t { Enter, Stay, Exit };

struct PairEvent {
  EventKind kind;
  uint32_t index;                     // in pairs (Enter, Stay) or exits (Exit)
};

struct OverlapFilter;

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  // --- registration ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);

  // --- bringing the scene in ---
  // Notices edits and Transform moves, then rebuilds what changed. Safe to call any time
  // outside a dispatch.
  void SyncScene();
  void TakeMoved();
  enum class ComponentKind : uint8_t { Other, Collider, Body };
  ComponentKind KindOf(Component& comp);
  void ResolveAttachments();
  static BodySlot* NearestBody(const Collider& c);
  void RebuildBody(BodySlot& b);
  void RebuildOwnObject(ColliderSlot& c);
  void DetachFromBody(ColliderSlot& c);
  void ApplyBodyFields(BodySlot& b);
  void SyncOwnObjectPose(ColliderSlot& c);
  void TeleportBody(BodySlot& b);
  void AddBulletBody(BodySlot& b);
  void RemoveBulletBody(BodySlot& b);
  void AddBulletObject(ColliderSlot& c);
  void RemoveBulletObject(ColliderSlot& c);
  void PlaceRidingTriggers(BodySlot& b, const Pose& bodyPose);
  std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& desc, Vector3 scale, Pose& offset) const;
  void WakeTouching(const Collider* c);
  void WakeSide(const PairSide& side);
  void WakeOverlapping(const Bounds& box);
  Bounds BoundsOf(const ColliderSlot& c) const;
  void ConfigureBody(BodySlot& b);
  void SetGravity(Vector3 g);
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }
  // Whether two objects may ever touch (broadphase: layers, bodies), and whether they touch
  // now (a trigger on one side, or a simulated body).
  bool ShouldPair(const ObjectTag& a, const ObjectTag& b) const;
  bool Interact(const ObjectTag& a, const ObjectTag& b) const;

  // --- the step ---
  void Step(float dt);
  // Nothing a step could change or report: no body awake, asked to wake, moved or pushed,
  // no pair with an awake side (it would hear a stay), no Bullet object added, moved or
  // reconfigured since the last step (see stepNeeded).
  bool Still() const;
  void PushBodies(float dt);
  void PullBodies(float dt);
  void SweepTriggers();
  void TouchingTriggers(const BodySlot& b, const ColliderSlot& s);
  void GatherPairs();
  void DispatchEvents();
  void EndPairsOf(Collider* c);
  void Deliver(EventKind kind, const Pair& p, bool toA);
  void SleepBody(BodySlot& b);
  void WakeBody(BodySlot& b);
  void KeepMoving(BodySlot& b);

  ColliderSlot* SlotFor(const ObjectTag& tag, int childIndex) const;

  // --- Bullet ---
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<OverlapFilter> filter;

  // --- registered components, in registration order ---
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  bool structureDirty = false;        // attachments to settle
  // The Transforms of every registered collider and body that changed since the last sync:
  // only their poses are looked at, not every collider's each step.
  TransformWatch movedTransforms;
  // What each component type seen on a moved object is to the world.
  std::vector<std::pair<const std::type_info*, ComponentKind>> componentKinds;
  // FieldEdits::stamp and StructureEdits::stamp (layers) when the fields were last compared.
  uint64_t editsSeen = ~uint64_t{0};
  uint64_t structureSeen = ~uint64_t{0};
  // Bullet's world was changed outside a step (an object added, removed, placed, woken or
  // configured): the next step runs whatever else holds still.
  bool stepNeeded = true;
  // The last step that ran was still itself, so a kinematic body's velocity, which Bullet
  // derives from its last two poses, already reads zero.
  bool lastStepStill = false;
  bool dispatching = false;

  // --- settings ---
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  uint32_t layerMasks[32];            // bit j of [i]: layers i and j collide

  // --- pairs: sorted by (ida, idb); every list keeps its capacity ---
  std::vector<Pair> pairs;            // touching after the last step
  std::vector<Pair> found;            // this step's, before merging
  std::vector<Pair> merged;
  std::vector<Pair> exits;            // pairs that ended this step
  std::vector<PairEvent> events;
  std::vector<StoredContact> contacts;
  std::vector<ContactPoint> deliverPoints;
  // (a continuous body's collider, a trigger it passed through this step)
  std::vector<std::pair<ColliderSlot*, ColliderSlot*>> sweepHits;
  std::vector<const btCollisionObject*> sweepTouching;  // the sweep's triggers to skip
  int64_t steps = 0;
  int64_t simulatedSteps = 0;         // steps that ran Bullet (see Still)
};

}  // namespace detail
}  // namespace cantoss::physics3d
