#pragma once
// How a finger's screen position becomes a world point, through the main camera.
//   FixedDistance    the point `distance` world units in front of the camera (depth along
//                    its forward) on the ray through the screen position; default 10
//   DepthIntercept   where the ray meets the world plane z = distance
//   HeightIntercept  where the ray meets the world plane y = distance
//   PlaneIntercept   where the ray meets `plane` (a TouchPlane), raised by distance
//   PhysicsRaycast   the first collider of layerMask hit by the ray, moved back towards the
//                    camera by distance
// Conversions that find no point (a plane behind the camera or parallel to the ray, nothing
// hit, no plane set) report false and leave the output as it was.
#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "platform/physics3d/Physics.h"
#include "platform/touch/TouchPlane.h"

namespace cantoss::touch {

enum class ScreenDepthConversion { FixedDistance, DepthIntercept, HeightIntercept, PlaneIntercept, PhysicsRaycast };

struct ScreenDepth {
  using CantossSerializable = void;
  ScreenDepthConversion conversion = ScreenDepthConversion::FixedDistance;
  float distance = 10.0f;
  int32_t layerMask = physics3d::Physics::kDefaultRaycastLayers;
  Ref<TouchPlane> plane;

  bool Convert(Vector2 screenPosition, Vector3& world) const;
  // The world movement between two screen positions; false when either does not convert.
  bool ConvertDelta(Vector2 from, Vector2 to, Vector3& delta) const;
};

}  // namespace cantoss::touch
