#pragma once
// The 3D physics facade game code talks to: gravity, layers, and queries against the
// world of colliders. The world itself (PhysicsWorld.h) is an engine system that steps at
// the fixed step of 0.02 s inside the frame; these functions reach the current engine's.
//
// Units: metres, seconds, kilograms; directions need not be unit length (they are
// normalised here). Layers are 0..31 (GameObject::layer); a layer mask has bit 1 << layer
// set for every layer it takes in.
//
// Queries see the world as the last physics step left it, plus every collider, body and
// Transform change made since: they bring changed Transforms and edited fields into the
// world first, which costs a look at every collider (about a microsecond for a table
// scene) after a field edit, and at the moved ones otherwise. Inside the
// contact hooks of a step they see the world exactly as that step left it.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace cantoss {
class Transform;
}

namespace cantoss::physics3d {

class Collider;
class Rigidbody;

// The stamp of every Stamped field of colliders and bodies (platform/engine/Stamped.h):
// the world looks for edits only in steps after one of them changed.
struct FieldEdits {
  static inline uint64_t stamp = 0;
};

// How AddForce and AddTorque take their argument.
enum class ForceMode {
  Force,           // newtons, spread over the next step: dv = F / m * dt
  Acceleration,    // metres per second squared over the next step, mass ignored: dv = a * dt
  Impulse,         // newton seconds, at once: dv = J / m
  VelocityChange,  // metres per second, at once and independent of mass: dv = v
};

// Discrete tests overlaps at the end of each step only, so a body that moves further than
// its own size in one step can pass through thin colliders and triggers. The continuous
// modes sweep the body's path whenever it moves more than a quarter of its smallest
// extent in a step: triggers it passes through still see it enter and leave, and a body
// with a single solid collider stops at the first solid in its way (Bullet sweeps only
// convex bodies: a compound one tunnels through thin solids as a discrete one would). The
// last two modes exist so scene data may name them; they behave as Continuous.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// Axes a body may not move along or turn about (world axes), as bits that combine.
enum class RigidbodyConstraints : int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints bit) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) == static_cast<int32_t>(bit);
}

// Whether a query reports trigger colliders: UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One ray hit. collider is valid until the end of the frame (a Ref<Collider> keeps it).
struct RaycastHit {
  Vector3 point;         // world position of the hit
  Vector3 normal;        // unit surface normal at the hit, facing the ray's origin side
  float distance = 0;    // metres from the ray's origin along its direction
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;  // the body the collider belongs to, or nullptr
  Transform* transform() const;  // the collider's Transform, or nullptr
};

// Layer names. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI" are
// built in; the game names its own layers (8..31) once at start-up.
namespace LayerMask {
// -1 for a name no layer has.
int NameToLayer(std::string_view name);
// "" for an unnamed or out-of-range layer.
std::string LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
int32_t GetMask(std::initializer_list<std::string_view> names);
// Names a layer (0..31); an empty name clears it.
void SetLayerName(int layer, std::string name);
}  // namespace LayerMask

namespace Physics {

inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast": what a query takes when it is given no mask.
inline constexpr int32_t kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr int32_t kAllLayers = ~0;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// World gravity, metres per second squared; (0, -9.81, 0) in a fresh engine. A change
// reaches every body at once (sleeping bodies stay asleep until something wakes them).
Vector3 gravity();
void SetGravity(Vector3 gravity);

// Whether queries report triggers by default (true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

// Layer pairs whose colliders neither collide nor report contacts (all collide by default).
// Existing contacts between the two layers end (with their exit callbacks) at the next step.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// The nearest collider of layerMask along the ray, within maxDistance (an infinite
// distance is taken as 100 km). A ray starting inside a collider does not hit that collider.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int32_t layerMask = kDefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider along the ray, nearest first. The second form refills `hits` (keeping its
// capacity, so a caller that reuses the vector does not allocate) and returns the count.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
               int32_t layerMask = kDefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider of layerMask touching or inside the sphere, in the order they were created.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Brings Transform changes into the world now (queries and steps do it themselves).
void SyncTransforms();

}  // namespace Physics

}  // namespace cantoss::physics3d
