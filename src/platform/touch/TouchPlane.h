#pragma once
// A plane that finger positions are projected onto while dragging (the plane over the
// table along which prizes move). It passes through the object's position with the
// object's up axis as its normal, so an unrotated object makes a level plane at its
// height. Optional limits, in the object's local x and z (scaled units), keep projected
// points inside a rectangle of the plane.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::touch {

class TouchPlane : public Component {
 public:
  bool clampX = false;
  float minX = -1.0f, maxX = 1.0f;
  bool clampZ = false;
  float minZ = -1.0f, maxZ = 1.0f;

  // The plane in world space (normal unit length, along the object's up).
  Plane worldPlane() const;
  // Where the ray meets the plane, limits applied, then raised by `offset` along the
  // normal; false (point untouched) when the ray runs parallel or the plane is behind it.
  bool TryRaycast(const Ray& ray, Vector3& point, float offset = 0.0f) const;
  // The plane point nearest `point`, limits applied, raised by `offset`.
  Vector3 GetClosest(Vector3 point, float offset = 0.0f) const;
  // The plane point under a screen point (pixels) through the main camera.
  bool TryScreenToWorld(Vector2 screenPosition, Vector3& point, float offset = 0.0f) const;

 private:
  Vector3 Limit(Vector3 onPlane, float offset) const;
};

}  // namespace cantoss::touch
