#pragma once
// Turns an object with a two-finger twist. Each frame with two or more fingers on it (the
// fingers holding its FingerSelectable when it has one, else every touching finger not
// started over blocking user interface), the twist of the fingers about their centre,
// times sensitivity, is added to `angle` (clamped when clamp is set). Then, in Update, the
// shown angle follows `angle` (at once, or eased when damping >= 0: the share closed per
// second is 1 - exp(-damping)) and the rotation hook UpdateRotation shows it.
//
// Angles are degrees, positive when the fingers turn clockwise on screen; the default hook
// sets the world rotation to -angle about the world z axis, which follows the fingers for
// a camera looking along +z. Subclasses override the hook to apply it elsewhere.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/touch/Finger.h"

namespace cantoss::touch {

class Roll : public Component {
 public:
  float angle = 0.0f;
  float sensitivity = 1.0f;
  bool clamp = false;
  float clampMin = -45.0f;
  float clampMax = 45.0f;
  float damping = -1.0f;
  bool ignoreStartedOverGui = true;

  void IncrementAngle(float degrees);
  void DecrementAngle(float degrees) { IncrementAngle(-degrees); }
  void SetAngle(float degrees);
  // The angle the hook was last given.
  float shownAngle() const { return _shown; }

  // The rotation hook, called each frame with the shown angle.
  virtual void UpdateRotation(float degrees);

 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void OnGesture(const std::vector<Finger*>& fingers);
  float Clamped(float degrees) const;
  float _shown = 0.0f;
};

}  // namespace cantoss::touch
