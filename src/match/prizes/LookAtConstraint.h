#pragma once
// LookAtConstraint: keeps its object turned towards the weighted centre of its sources
// (a prize's price label towards the camera). Its forward (+z) is aimed at the sources,
// then turned by rotationOffset; a world-space text label, readable from a camera looking
// along +z, wants rotationOffset (0, 180, 0) to face the camera it aims at.
//
// Runs in LateUpdate, after tweens and physics have placed the object for the frame. The
// cameras move later in the same late phase, so a moving camera is followed one frame
// behind, which reads as nothing at 60 frames a second.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"

namespace cantoss {

struct ConstraintSource {
  using CantossSerializable = void;
  Ref<Transform> sourceTransform;
  // Share of this source in the aim point; sources of weight 0 or less are ignored.
  float weight = 1.0f;
};

class LookAtConstraint : public Component {
 public:
  bool constraintActive = true;
  // 0..1: how far the object turns from its own rotation towards the aim each frame.
  float weight = 1.0f;
  // Euler degrees applied after aiming (in the object's aimed space).
  Vector3 rotationOffset;
  Vector3 worldUpVector = Vector3::up();
  std::vector<ConstraintSource> sources;

  // Index of the new source.
  int AddSource(const ConstraintSource& source);
  void RemoveSource(int index);
  int sourceCount() const { return static_cast<int>(sources.size()); }

 public:
  void LateUpdate() override;
};

}  // namespace cantoss
