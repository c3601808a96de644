#pragma once
// How the brain moves from one live virtual camera to the next.
#include "platform/camera/CameraRig.h"

namespace cantoss::camera {

// The curve of a blend over its time. Cut switches at once (as does any blend of time 0).
// EaseInOut is smoothstep; EaseIn / EaseOut are quadratic, HardIn / HardOut cubic.
enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

struct CameraBlendDefinition {
  using CantossSerializable = void;
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2.0f;  // seconds

  bool isCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }
  // The share of the new camera at t (0..1 of the blend's time, clamped): 0 at the start,
  // 1 at the end.
  float Evaluate(float t) const;
};

// A blend under way: from a camera state (kept as a snapshot, refreshed from the outgoing
// camera while it still exists) to the live camera.
struct CameraBlend {
  CameraBlendDefinition definition;
  float elapsed = 0;  // seconds

  float progress() const { return definition.time > 0 ? Mathf::Clamp01(elapsed / definition.time) : 1.0f; }
  // A tenth of a millisecond of slack: a blend of 1 s ends after 60 frames of 1/60 s even
  // when the float sum of the frames falls a hair short.
  bool finished() const { return elapsed + 1e-4f >= definition.time; }
  float weight() const { return definition.Evaluate(progress()); }
};

}  // namespace cantoss::camera
