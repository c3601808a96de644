#pragma once
// Private to physics3d: small conversions between scene values and body settings, shared by
// the components and the world (no Bullet here).
#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics3d/Physics.h"
#include "platform/physics3d/detail/WorldImpl.h"

namespace cantoss::physics3d::detail {

inline constexpr float kMinMass = 1e-7f;     // kilograms
inline constexpr float kMinExtent = 1e-4f;   // metres: no shape thinner than this

// 1 for each axis the constraints leave free, 0 for a frozen one (world axes).
inline Vector3 LinearFactor(RigidbodyConstraints c) {
  return {HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
inline Vector3 AngularFactor(RigidbodyConstraints c) {
  return {HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Scene data may hold anything: a mass is positive, a drag not negative, NaN means default.
inline float SafeMass(float m) { return std::isfinite(m) ? std::max(m, kMinMass) : 1.0f; }
inline float SafeDrag(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }

inline bool IsContinuous(CollisionDetectionMode m) { return m != CollisionDetectionMode::Discrete; }

inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// The placement of t relative to stop (an ancestor, or nullptr for the world), composed
// from local values only, so that it does not change when stop itself moves.
inline void ChainTo(const Transform& t, const Transform* stop, Pose& pose, Vector3& scale) {
  pose = {};
  scale = Vector3::one();
  for (const Transform* x = &t; x != nullptr && x != stop; x = x->parent()) {
    pose.position = x->localPosition() + x->localRotation() * Vector3::Scale(x->localScale(), pose.position);
    pose.rotation = x->localRotation() * pose.rotation;
    scale = Vector3::Scale(x->localScale(), scale);
  }
}

}  // namespace cantoss::physics3d::detail
