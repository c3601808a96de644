/*
 * Adds finger twist to a target angle and lets the displayed angle follow it. OnGesture,
 * subscribed only while the component is enabled, changes `angle`; Update moves _shown towards it
 * and passes the result to UpdateRotation, so input and display meet only in those two fields.
 */
#include "platform/touch/Roll.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/Input.h"

namespace cantoss::touch {

float Roll::Clamped(float degrees) const {
  // The bounds are sorted first, so clampMin and clampMax may be given in either order.
  return clamp ? Mathf::Clamp(degrees, Mathf::Min(clampMin, clampMax), Mathf::Max(clampMin, clampMax)) : degrees;
}

// The clamped sum is stored, so twist beyond a limit is not saved up: at a limit of 45, adding 20
// stays at 45 and then -10 gives 35 at once.
void Roll::IncrementAngle(float degrees) { angle = Clamped(angle + degrees); }
void Roll::SetAngle(float degrees) { angle = Clamped(degrees); }

void Roll::UpdateRotation(float degrees) { transform().SetRotation(Quaternion::Euler(0, 0, -degrees)); }

void Roll::OnGesture(const std::vector<Finger*>& touching) {
  if (!isActiveAndEnabled()) return;
  std::vector<Finger*> used;
  if (const auto* selectable = GetComponent<FingerSelectable>()) {
    for (Finger* f : selectable->selectingFingers()) {
      if (f->isDown()) used.push_back(f);
    }
  } else {
    for (Finger* f : touching) {
      if (!(ignoreStartedOverGui && f->startedOverGui())) used.push_back(f);
    }
  }
  if (used.size() < 2) return;
  IncrementAngle(Input::GetTwistDegrees(used) * sensitivity);
}

void Roll::Start() {
  // Starts at the target, so a preset angle shows immediately instead of easing in from 0.
  _shown = angle;
  UpdateRotation(_shown);
}

void Roll::Update() {
  if (damping < 0) {
    _shown = angle;
  } else {
    // The exponential makes easing independent of frame rate towards a fixed target: with damping
    // 10, one 0.02 s frame or two of 0.01 s both close about 18 percent.
    _shown = Mathf::Lerp(_shown, angle, 1.0f - std::exp(-damping * Time::deltaTime()));
  }
  UpdateRotation(_shown);
}

void Roll::OnEnable() { Input::Current().onGesture.AddListener(this, &Roll::OnGesture); }

void Roll::OnDisable() {
  // FindSystem avoids creating an Input just to unsubscribe from it.
  if (Input* input = Engine::Current().FindSystem<Input>()) input->onGesture.RemoveListener(this, &Roll::OnGesture);
}

CANTOSS_TYPE(Roll) {
  t.Base<Component>();
  t.FullName("cantoss.touch.Roll");
  t.Field("angle", &Roll::angle);
  t.Field("sensitivity", &Roll::sensitivity);
  t.Field("clamp", &Roll::clamp);
  t.Field("clampMin", &Roll::clampMin);
  t.Field("clampMax", &Roll::clampMax);
  t.Field("damping", &Roll::damping);
  t.Field("ignoreStartedOverGui", &Roll::ignoreStartedOverGui);
  t.Method("IncrementAngle", &Roll::IncrementAngle);
  t.Method("DecrementAngle", &Roll::DecrementAngle);
  t.Method("SetAngle", &Roll::SetAngle);
}

}  // namespace cantoss::touch
