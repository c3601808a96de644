#pragma once
// The navigation mesh: queries over the walkable areas the NavMeshSurface components of the
// loaded scenes declare. Main thread; each query looks at every registered surface as it
// stands (cost: one box test per surface).
#include <limits>
#include <vector>

#include "platform/math/Math.h"

namespace cantoss::navmesh {

class NavMeshSurface;

struct NavMeshHit {
  Vector3 position = Vector3(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::infinity());
  float distance = std::numeric_limits<float>::infinity();  // metres from the query point
  int mask = 0;  // bit of the area that was found
  bool hit = false;
};

namespace NavMesh {

// Every area.
inline constexpr int AllAreas = -1;

// The walkable point nearest to point, over the areas whose bit is set in areaMask, if one
// lies within maxDistance metres (inclusive). Returns false and leaves hit as a miss when
// none is in reach, when no surface is registered, or when point or maxDistance is not a
// number or maxDistance is negative. Among equally near surfaces the first enabled wins.
bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit, int areaMask = AllAreas);

// The surfaces taking part, in the order they were enabled.
std::vector<NavMeshSurface*> Surfaces();

}  // namespace NavMesh

}  // namespace cantoss::navmesh
