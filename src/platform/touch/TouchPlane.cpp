/*
 * Places points on the plane through the object's position, with its up axis as normal. Rays,
 * screen positions and nearest-point queries all finish in Limit, which applies the bounds and the
 * offset. The plane is derived from the transform on each call, so it follows the object.
 */
#include "platform/touch/TouchPlane.h"

#include "platform/camera/CameraRig.h"
#include "platform/engine/Registration.h"

namespace cantoss::touch {

Plane TouchPlane::worldPlane() const { return Plane(transform().up(), transform().position()); }

Vector3 TouchPlane::Limit(Vector3 onPlane, float offset) const {
  const Transform& t = transform();
  Vector3 local = t.InverseTransformPoint(onPlane);
  // Bounds are in the object's local axes and may be given in either order: with -5 and 5, a local
  // x of 8 becomes 5.
  if (clampX) local.x = Mathf::Clamp(local.x, Mathf::Min(minX, maxX), Mathf::Max(minX, maxX));
  if (clampZ) local.z = Mathf::Clamp(local.z, Mathf::Min(minZ, maxZ), Mathf::Max(minZ, maxZ));
  // Removes any rounding residue off the plane, so the height comes from offset alone.
  local.y = 0;
  return t.TransformPoint(local) + t.up() * offset;
}

bool TouchPlane::TryRaycast(const Ray& ray, Vector3& point, float offset) const {
  float enter = 0;
  if (!worldPlane().Raycast(ray, enter)) return false;
  // Written only after a hit; on a miss the caller's point keeps its value.
  point = Limit(ray.GetPoint(enter), offset);
  return true;
}

Vector3 TouchPlane::GetClosest(Vector3 point, float offset) const {
  return Limit(worldPlane().ClosestPointOnPlane(point), offset);
}

bool TouchPlane::TryScreenToWorld(Vector2 screenPosition, Vector3& point, float offset) const {
  return TryRaycast(camera::CameraRig::Main().ScreenPointToRay(screenPosition), point, offset);
}

CANTOSS_TYPE(TouchPlane) {
  t.Base<Component>();
  t.FullName("cantoss.touch.TouchPlane");
  t.Field("clampX", &TouchPlane::clampX);
  t.Field("minX", &TouchPlane::minX);
  t.Field("maxX", &TouchPlane::maxX);
  t.Field("clampZ", &TouchPlane::clampZ);
  t.Field("minZ", &TouchPlane::minZ);
  t.Field("maxZ", &TouchPlane::maxZ);
}

}  // namespace cantoss::touch
