/*
 * Computes where one virtual camera stands and looks. Body and aim write to the camera's own
 * transform, in that order, and noise then shakes only a copy, which is stored as the state that
 * brains read. Enabling and disabling enter and remove the camera in the system, which drives
 * UpdateCameraState. _dampingPrimed links these paths: it is cleared when the camera is enabled or
 * forced to a place, so the next follow step snaps instead of easing.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"

namespace cantoss::camera {

namespace {

// Base frequencies of the shake channels, Hz, chosen with no common ratio so the pattern
// does not repeat visibly.
constexpr float kPitchHz = 10.3f, kYawHz = 11.9f, kRollHz = 8.7f;
constexpr float kMoveXHz = 9.1f, kMoveYHz = 12.7f;
constexpr float kTurnDegrees = 0.5f;   // pitch and yaw per unit of gain
constexpr float kRollDegrees = 0.25f;  // per unit of gain
constexpr float kMoveMetres = 0.02f;   // per unit of gain

// Smooth, in -1..1: two sines of unrelated frequency and phase.
float Wave(float t, float hz, float phase) {
  constexpr float kTwoPi = 2.0f * Mathf::PI;
  // The weights add up to 1, which bounds the result to -1..1. Different phases keep the channels
  // from starting in step.
  return 0.6f * std::sin(kTwoPi * hz * t + phase) + 0.4f * std::sin(kTwoPi * hz * 2.13f * t + phase * 1.7f + 0.9f);
}

}  // namespace

// Until a state has been stored, the answer is built from the transform and lens, so a brain can
// show a camera that has never been updated.
CameraState VirtualCamera::state() const {
  if (_hasState) return _state;
  return {transform().position(), transform().rotation(), lens};
}

bool VirtualCamera::isLive() const {
  const CameraSystem* system = Engine::Current().FindSystem<CameraSystem>();
  return system != nullptr && system->IsLive(*this);
}

void VirtualCamera::ForceCameraPosition(Vector3 position, Quaternion rotation) {
  transform().SetPositionAndRotation(position, rotation);
  // The next update with Follow and a target therefore goes straight to the wanted position
  // instead of easing from the forced one.
  _dampingPrimed = false;
  // The output is written as well as the transform, so state() returns the new placement before
  // the next update, without shake.
  _state.position = position;
  _state.rotation = rotation;
  _state.lens = lens;
  _hasState = true;
}

void VirtualCamera::Prioritize() {
  if (CameraSystem* system = Engine::Current().FindSystem<CameraSystem>()) system->Prioritize(*this);
}

// With screenX 0.75, a 90 degree lens and aspect 1, d points along (0.5, 0, 1), a yaw of about
// 26.6 degrees. Turning the centred view back by that much moves the target to the right, to three
// quarters of the width.
Quaternion VirtualCamera::ComposeRotation(Vector3 from, Vector3 target, float aspect) const {
  const Vector3 toTarget = target - from;
  // Closer than about 0.00001 units there is no usable direction, so the current rotation is kept.
  if (toTarget.sqrMagnitude() < 1e-10f) return transform().rotation();
  const Quaternion centred = Quaternion::LookRotation(toTarget);
  // The camera-space direction of the wanted screen point; turning the centred rotation
  // back by the rotation that takes forward onto it puts the target there.
  const float tanHalf = std::tan(Mathf::Clamp(lens.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  const Vector3 d =
      Vector3((screenX * 2.0f - 1.0f) * tanHalf * aspect, (screenY * 2.0f - 1.0f) * tanHalf, 1.0f).normalized();
  const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
  // An upward direction needs a negative pitch, hence the minus sign. The clamp keeps rounding
  // from pushing asin outside its domain.
  const float pitch = -std::asin(Mathf::Clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  return (centred * Quaternion::Inverse(Quaternion::Euler(pitch, yaw, 0.0f))).normalized();
}

void VirtualCamera::UpdateCameraState(float deltaTime, float aspect) {
  Transform& self = transform();
  // A NaN, infinite or negative step counts as no time: damping then holds the position and the
  // shake stands still.
  if (!std::isfinite(deltaTime) || deltaTime < 0) deltaTime = 0;

  if (body == BodyMode::Follow) {
    if (const Transform* target = follow.get()) {
      const Vector3 wanted = target->position() + followOffset;
      Vector3 position = wanted;
      if (followDamping > 0 && _dampingPrimed) {
        // The exponential makes easing independent of frame rate: with a damping of 0.5 s, one
        // step of 0.5 s closes 1 - 1/e, about 63% of the gap, and two steps of 0.25 s towards a
        // still target close the same. A step of 0 closes nothing.
        const float share = 1.0f - std::exp(-deltaTime / followDamping);
        position = Vector3::LerpUnclamped(self.position(), wanted, share);
      }
      self.SetPosition(position);
      // Stays set if the target is lost, so a new target is eased towards rather than snapped to.
      _dampingPrimed = true;
    }
  }

  if (aim == AimMode::Composer) {
    if (const Transform* target = lookAt.get()) {
      // Reads the position after the body stage has moved it; aiming first would leave the target
      // off its screen point by this frame's movement.
      self.SetRotation(ComposeRotation(self.position(), target->position(), aspect));
    }
  }

  // Shake goes into this copy because the transform is the starting point of the next damped step,
  // and would otherwise carry the shake along.
  CameraState out{self.position(), self.rotation(), lens};
  const float amplitude = noise.amplitudeGain;
  if (amplitude != 0.0f && std::isfinite(amplitude)) {
    // Scaled time is accumulated, so changing the frequency gain alters the speed from now on
    // without a jump in the pattern. While the amplitude is 0 this clock stands still.
    _noiseTime += deltaTime * noise.frequencyGain;
    const float t = _noiseTime;
    // At an amplitude of 2, pitch and yaw stay within 1 degree, roll within half a degree and each
    // move within 4 cm.
    const Quaternion turn = Quaternion::Euler(kTurnDegrees * amplitude * Wave(t, kPitchHz, 0.0f),
                                              kTurnDegrees * amplitude * Wave(t, kYawHz, 1.3f),
                                              kRollDegrees * amplitude * Wave(t, kRollHz, 2.1f));
    const Vector3 move(kMoveMetres * amplitude * Wave(t, kMoveXHz, 0.4f),
                       kMoveMetres * amplitude * Wave(t, kMoveYHz, 2.6f), 0.0f);
    // The move runs along the camera's own right and up axes, using the rotation before the shake
    // turns it; swapping these two lines would change the result.
    out.position = out.position + out.rotation * move;
    out.rotation = (out.rotation * turn).normalized();
  }
  _state = out;
  _hasState = true;
}

void VirtualCamera::OnEnable() {
  // A camera shown again starts on its target rather than easing from where it was left.
  _dampingPrimed = false;
  Engine::Current().GetSystem<CameraSystem>().Register(*this);
}

void VirtualCamera::OnDisable() {
  // Looks the system up without requiring it, so disabling a camera when there is no camera system
  // does nothing.
  if (CameraSystem* system = Engine::Current().FindSystem<CameraSystem>()) system->Unregister(*this);
}

CANTOSS_TYPE(CameraNoise) {
  t.FullName("cantoss.camera.CameraNoise");
  t.Field("amplitudeGain", &CameraNoise::amplitudeGain);
  t.Field("frequencyGain", &CameraNoise::frequencyGain);
}

CANTOSS_TYPE(VirtualCamera) {
  t.Base<Component>();
  t.FullName("cantoss.camera.VirtualCamera");
  // The numbers follow the order of the enumerators in the header; inserting one before another
  // there would shift its value away from the one listed here.
  t.Enum<BodyMode>({{"DoNothing", 0}, {"Follow", 1}});
  t.Enum<AimMode>({{"DoNothing", 0}, {"Composer", 1}});
  t.Field("priority", &VirtualCamera::priority);
  t.Field("follow", &VirtualCamera::follow);
  t.Field("lookAt", &VirtualCamera::lookAt);
  t.Field("lens", &VirtualCamera::lens);
  t.Field("body", &VirtualCamera::body);
  t.Field("followOffset", &VirtualCamera::followOffset);
  t.Field("followDamping", &VirtualCamera::followDamping);
  t.Field("aim", &VirtualCamera::aim);
  t.Field("screenX", &VirtualCamera::screenX);
  t.Field("screenY", &VirtualCamera::screenY);
  t.Field("noise", &VirtualCamera::noise);
  t.Method("SetPriority", &VirtualCamera::SetPriority);
  t.Method("SetFieldOfView", &VirtualCamera::SetFieldOfView);
  t.Method("SetNoiseAmplitudeGain", &VirtualCamera::SetNoiseAmplitudeGain);
  t.Method("Prioritize", &VirtualCamera::Prioritize);
}

}  // namespace cantoss::camera
