/*
 * Maps screen positions to world points by the rule that `conversion` selects. Convert does the
 * work, and ConvertDelta calls it for two positions and subtracts. The main camera is looked up on
 * every call, so both ends of a delta use its present view.
 */
#include "platform/touch/ScreenDepth.h"

#include "platform/camera/CameraRig.h"
#include "platform/engine/Registration.h"

namespace cantoss::touch {

namespace {

bool Intercept(const Ray& ray, const Plane& plane, Vector3& world) {
  float enter = 0;
  if (!plane.Raycast(ray, enter)) return false;
  world = ray.GetPoint(enter);
  return true;
}

}  // namespace

bool ScreenDepth::Convert(Vector2 screenPosition, Vector3& world) const {
  const camera::CameraRig& rig = camera::CameraRig::Main();
  switch (conversion) {
    case ScreenDepthConversion::FixedDistance:
      world = rig.ScreenToWorldPoint(Vector3(screenPosition, distance));
      return true;
    case ScreenDepthConversion::DepthIntercept:
      return Intercept(rig.ScreenPointToRay(screenPosition), Plane(Vector3::back(), Vector3(0, 0, distance)), world);
    case ScreenDepthConversion::HeightIntercept:
      return Intercept(rig.ScreenPointToRay(screenPosition), Plane(Vector3::up(), Vector3(0, distance, 0)), world);
    case ScreenDepthConversion::PlaneIntercept: {
      const TouchPlane* p = plane.get();
      // Here distance is the offset along the plane's up axis, added after the plane has applied
      // its own limits.
      return p != nullptr && p->TryRaycast(rig.ScreenPointToRay(screenPosition), world, distance);
    }
    case ScreenDepthConversion::PhysicsRaycast: {
      const Ray ray = rig.ScreenPointToRay(screenPosition);
      physics3d::RaycastHit hit;
      if (!physics3d::Physics::Raycast(ray, hit, physics3d::Physics::kInfinity, layerMask)) return false;
      // For a ray along +z, a hit at z = 10 with distance 2 gives z = 8.
      world = hit.point - ray.direction * distance;
      return true;
    }
  }
  // Reached only when `conversion` holds a number outside the named values.
  return false;
}

bool ScreenDepth::ConvertDelta(Vector2 from, Vector2 to, Vector3& delta) const {
  Vector3 a, b;
  // Local results keep delta untouched when only one end converts. With PhysicsRaycast the two
  // ends may hit different colliders, so the delta can include a jump in depth.
  if (!Convert(from, a) || !Convert(to, b)) return false;
  delta = b - a;
  return true;
}

CANTOSS_TYPE(ScreenDepth) {
  t.FullName("cantoss.touch.ScreenDepth");
  // These numbers must match the declaration order of the enum.
  t.Enum<ScreenDepthConversion>({{"FixedDistance", 0}, {"DepthIntercept", 1}, {"HeightIntercept", 2},
                                 {"PlaneIntercept", 3}, {"PhysicsRaycast", 4}});
  t.Field("conversion", &ScreenDepth::conversion);
  t.Field("distance", &ScreenDepth::distance);
  t.Field("layerMask", &ScreenDepth::layerMask);
  t.Field("plane", &ScreenDepth::plane);
}

}  // namespace cantoss::touch
