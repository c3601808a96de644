#pragma once
// AnimationClip: a data asset naming a stretch of animation by its length. There is no
// skeletal animation here: clips give states and gestures their timing, which game code,
// the scripting package and the renderer read.
//   {"type": "AnimationClip", "length": 1.25, "loop": false}
#include "platform/engine/Resources.h"

namespace cantoss::animator {

class AnimationClip : public DataAsset {
 public:
  float length = 1.0f;  // seconds at speed 1; 0 or less counts as an instant
  bool loop = false;    // a looping clip never ends on its own
};

}  // namespace cantoss::animator
