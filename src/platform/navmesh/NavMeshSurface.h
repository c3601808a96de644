#pragma once
// NavMeshSurface: declares a walkable area, a box in its object's local space (center and
// size, metres; turned and scaled with the object). Flat boxes (size.y = 0) are floors;
// every point inside the box counts as walkable. The navigation mesh (NavMesh.h) is the
// union of the surfaces that are active and enabled, read as they stand at each query.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::navmesh {

class NavMeshSurface : public Component {
 public:
  Vector3 center;                         // local, metres
  Vector3 size = Vector3(10.0f, 0.0f, 10.0f);  // local, metres; the sign is ignored
  // Area type, 0..31, matched against the area mask of a query (0 is "walkable").
  int area = 0;

  // The point of this surface's box nearest to worldPoint (worldPoint itself when inside).
  Vector3 ClosestPoint(Vector3 worldPoint) const;
  // The world-space box around it, axis-aligned.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cantoss::navmesh
