// The Physics facade: settings, layer names and queries against the current world.
#include "platform/physics3d/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/PhysicsWorld.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/detail/WorldImpl.h"

namespace cantoss::physics3d {

// Raycast resets its hit before it casts, so after a miss collider is null and both accessors can
// still be called; they give nullptr.
Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider != nullptr ? &collider->transform() : nullptr; }

namespace LayerMask {
namespace {
// Built on the first call, so the table is ready even for code that runs during static
// initialisation. It belongs to the process and not to an Engine: names set for one engine are
// still there for the next.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first
  // unnamed slot, which is layer 3 in the built-in table.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    // The lowest layer wins when two layers carry the same name; SetLayerName does not check for
    // duplicates.
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string(); }

int32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // The shift is unsigned so that layer 31 can set the top bit. "Default" and "Water" give 1 |
    // 16 = 17; a name without a layer comes back as -1 and must not reach the shift.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int32_t>(mask);
}

void SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("A layer is 0..31; cannot name layer " + std::to_string(layer));
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}
}  // namespace LayerMask

namespace {

using detail::ColliderSlot;
using detail::ObjectKind;
using detail::ObjectTag;
using detail::WorldImpl;

constexpr float kLongestRay = 100000.0f;  // metres: what an infinite ray is cut to

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The world, brought up to date for a query; nullptr without an engine.
WorldImpl* QueryWorld() {
  // PhysicsWorld::Current() goes through Engine::Current(), so the engine is looked for first.
  // Callers take nullptr as "no hits".
  if (Engine::TryCurrent() == nullptr) return nullptr;
  WorldImpl& w = PhysicsWorld::Current().impl();
  // A hook of the step's own dispatch sees the world as the step left it.
  if (!w.dispatching) w.SyncScene();
  return &w;
}

bool HitsTriggers(const WorldImpl& w, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

// Bullet's default ray test against convex shapes stops short by up to half a shape's margin
// (6 mm on a 20 cm box); its GJK cast lands on the surface.
constexpr unsigned kExactRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Filters shared by the ray callbacks: objects by layer and trigger-ness first, then the
// collider a hit on a compound belongs to.
struct RayFilter {
  const WorldImpl* world;
  uint32_t mask;
  bool triggers;
  bool Object(const btBroadphaseProxy* proxy) const {
    const auto* tag = static_cast<const ObjectTag*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (tag == nullptr) return false;
    if (tag->kind == ObjectKind::Trigger && !triggers) return false;
    // A body may be a compound of colliders on different layers, so its own layer cannot decide;
    // it passes here and Hit tests the collider that was struck. Any other object stands for a
    // single collider, and its layer settles the matter before the narrow test.
    return tag->kind == ObjectKind::Body || ((mask >> tag->layer) & 1u) != 0;
  }
  ColliderSlot* Hit(const btCollisionWorld::LocalRayResult& r) const {
    const auto* tag = static_cast<const ObjectTag*>(r.m_collisionObject->getUserPointer());
    if (tag == nullptr) return nullptr;
    // For a compound shape Bullet puts the child's index in m_triangleIndex. Without shape info
    // the index is -1, which SlotFor ignores for single shapes and answers with nullptr for a
    // compound.
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = world->SlotFor(*tag, child);
    if (s == nullptr || ((mask >> s->layer) & 1u) == 0) return nullptr;
    return s;
  }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, RayFilter f) : ClosestRayResultCallback(from, to), filter(f) {
    m_flags |= kExactRays;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderSlot* s = filter.Hit(r);
    // Handing back the unchanged fraction leaves the ray at its present length, so a collider
    // outside the mask does not hide one behind it.
    if (s == nullptr) return m_closestHitFraction;
    // Set together with the base class's record of the hit. Bullet reports only hits nearer than
    // the closest so far, so the last slot stored belongs to the nearest hit.
    slot = s;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  RayFilter filter;
  ColliderSlot* slot = nullptr;
};

struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, float length, RayFilter f, std::vector<RaycastHit>& out)
      : from(from), to(to), length(length), filter(f), hits(out) {
    m_flags |= kExactRays;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderSlot* s = filter.Hit(r);
    if (s == nullptr) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    // Bullet says whether the normal is already in world space; if not, the object's rotation
    // alone turns it, since a direction takes no translation.
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (normal.length2() > 0) normal.normalize();
    RaycastHit hit;
    hit.point = Ours(from.lerp(to, r.m_hitFraction));
    hit.normal = Ours(normal);
    // The fraction runs from 0 to 1 along the cast segment: 0.25 of an 8 m ray is 2 m.
    hit.distance = r.m_hitFraction * length;
    hit.collider = s->collider;
    hits.push_back(hit);
    // Keep going: every hit counts.
    return m_closestHitFraction;
  }
  btVector3 from, to;
  float length;
  RayFilter filter;
  std::vector<RaycastHit>& hits;
};

// Gathers the colliders that touch the probe. The broadphase test can only rule out triggers; the
// layer mask waits for the contact, when the collider within a compound is known.
struct SphereContacts : btCollisionWorld::ContactResultCallback {
  SphereContacts(const WorldImpl& w, uint32_t m, bool t, std::vector<ColliderSlot*>& out)
      : world(w), mask(m), triggers(t), found(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* tag = static_cast<const ObjectTag*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    return tag != nullptr && (triggers || tag->kind != ObjectKind::Trigger);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can report points for shapes that are close but still apart. A positive distance is
    // such a gap; zero counts as touching.
    if (cp.getDistance() > 0) return 0;
    // One side is our probe sphere, which carries no tag.
    const auto* tag0 = static_cast<const ObjectTag*>(w0->getCollisionObject()->getUserPointer());
    const auto* tag1 = static_cast<const ObjectTag*>(w1->getCollisionObject()->getUserPointer());
    // The probe can arrive as either side, so the side with a tag is taken together with its own
    // index, which picks the child when the body is a compound.
    ColliderSlot* s = tag0 != nullptr ? world.SlotFor(*tag0, index0) : tag1 != nullptr ? world.SlotFor(*tag1, index1) : nullptr;
    // One collider can yield several contact points, so it is added only if it is not in the list
    // yet.
    if (s != nullptr && ((mask >> s->layer) & 1u) != 0 && std::find(found.begin(), found.end(), s) == found.end()) {
      found.push_back(s);
    }
    return 0;
  }
  const WorldImpl& world;
  uint32_t mask;
  bool triggers;
  std::vector<ColliderSlot*>& found;
};

// Turns a ray into the finite segment Bullet casts, and fills the outputs only when it returns
// true. Origin (0, 1, 0), direction (0, 0, 2) and distance 5 give an end of (0, 1, 5) and length
// 5; an infinite distance gives length 100000.
bool RayEnds(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length) {
  const Vector3 dir = ray.direction.normalized();
  // NaN needs its own test because NaN <= 0 is false, and std::min below would then pass it on
  // into the end point.
  if (dir.sqrMagnitude() == 0 || std::isnan(maxDistance) || maxDistance <= 0) return false;
  length = std::min(maxDistance, kLongestRay);
  from = Bt(ray.origin);
  to = Bt(ray.origin + dir * length);
  return true;
}

}  // namespace

namespace Physics {

Vector3 gravity() {
  // Without an engine the getters answer with the defaults of a fresh one, and the setters do
  // nothing.
  if (Engine::TryCurrent() == nullptr) return {0.0f, -9.81f, 0.0f};
  return PhysicsWorld::Current().impl().gravity;
}

void SetGravity(Vector3 g) {
  if (Engine::TryCurrent() != nullptr) PhysicsWorld::Current().impl().SetGravity(g);
}

bool queriesHitTriggers() { return Engine::TryCurrent() == nullptr || PhysicsWorld::Current().impl().queriesHitTriggers; }

void SetQueriesHitTriggers(bool hit) {
  if (Engine::TryCurrent() != nullptr) PhysicsWorld::Current().impl().queriesHitTriggers = hit;
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The world stores which layers do collide, hence the negation here and in the getter below.
  if (Engine::TryCurrent() != nullptr) PhysicsWorld::Current().impl().SetLayerCollision(layer1, layer2, !ignore);
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
  // Layers out of range are answered here, before LayersCollide is asked about them; they count as
  // not ignored.
  if (Engine::TryCurrent() == nullptr || layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !PhysicsWorld::Current().impl().LayersCollide(layer1, layer2);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
  // Cleared ahead of every early return, so a failed cast never leaves the caller with an older
  // hit.
  hit = {};
  WorldImpl* w = QueryWorld();
  btVector3 from, to;
  float length = 0;
  if (w == nullptr || !RayEnds(ray, maxDistance, from, to, length)) return false;
  ClosestRay cb(from, to, RayFilter{w, static_cast<uint32_t>(layerMask), HitsTriggers(*w, triggers)});
  w->world->rayTest(from, to, cb);
  if (!cb.hasHit() || cb.slot == nullptr) return false;
  btVector3 normal = cb.m_hitNormalWorld;
  if (normal.length2() > 0) normal.normalize();
  hit.point = Ours(cb.m_hitPointWorld);
  hit.normal = Ours(normal);
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = cb.slot->collider;
  return true;
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
             QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, int32_t layerMask,
               QueryTriggerInteraction triggers) {
  // Emptied before the early returns too, so a refused ray leaves no old hits behind. The callback
  // then appends straight into the caller's vector.
  hits.clear();
  WorldImpl* w = QueryWorld();
  btVector3 from, to;
  float length = 0;
  if (w == nullptr || !RayEnds(ray, maxDistance, from, to, length)) return 0;
  AllRays cb(from, to, length, RayFilter{w, static_cast<uint32_t>(layerMask), HitsTriggers(*w, triggers)}, hits);
  w->world->rayTest(from, to, cb);
  // Nearest first; equal distances in the order the colliders were made.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
  });
  return static_cast<int>(hits.size());
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  RaycastAll(ray, hits, maxDistance, layerMask, triggers);
  return hits;
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  WorldImpl* w = QueryWorld();
  // Testing the squared length catches NaN or infinity in any of the three coordinates at once.
  if (w == nullptr || !std::isfinite(radius) || radius < 0 || !std::isfinite(center.sqrMagnitude())) return out;
  // A radius of 0 is allowed and asks about a point; the probe then gets a radius of 0.1 mm so
  // that it still has some size.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe lives on the stack and is never added to the world. Its user pointer stays null,
  // which is how SphereContacts tells it from the world's own objects.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  std::vector<ColliderSlot*> found;
  SphereContacts cb(*w, static_cast<uint32_t>(layerMask), HitsTriggers(*w, triggers), found);
  w->world->contactTest(&probe, cb);
  // Contacts arrive in whatever order the broadphase visits objects; sorting by id, the collider's
  // instance ID, makes the result repeatable.
  std::sort(found.begin(), found.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->id < b->id; });
  out.reserve(found.size());
  for (ColliderSlot* s : found) out.push_back(s->collider);
  return out;
}

// Only the side effect of QueryWorld is wanted. Within a step's own dispatch it brings nothing in,
// just as for queries made there.
void SyncTransforms() { QueryWorld(); }

}  // namespace Physics

}  // namespace cantoss::physics3d
