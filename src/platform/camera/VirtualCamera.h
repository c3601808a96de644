#pragma once
// A virtual camera: a placement the main camera may take, shown by activating its scene
// object. Among the active virtual cameras the brain shows the one of highest priority
// (among equals, the one activated most recently), unless a solo camera is set (see
// CameraSystem.h).
//
// Each frame, in OnLateUpdate after every LateUpdate hook, the camera system updates every
// active virtual camera in three stages:
//   body   moves the camera's own transform to the follow target plus followOffset (world
//          axes), eased by followDamping; without a follow target it stays where it is
//   aim    turns the transform so that the look-at target sits at (screenX, screenY) of the
//          screen (viewport units, 0.5 is the centre); without a look-at target it keeps
//          its rotation
//   noise  shakes the output (never the transform) by noise.amplitudeGain; 0 is still
// An inactive virtual camera is not updated: its last output stays as it was.
#include "platform/camera/CameraRig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace cantoss::camera {

enum class BodyMode { DoNothing, Follow };
enum class AimMode { DoNothing, Composer };

// Procedural shake: smooth pseudo-random turns (about half a degree of pitch and yaw and a
// quarter of roll per unit of gain) and moves (2 cm per unit), at about 10 Hz per unit of
// frequency gain. Deterministic: the same gains and times give the same shake.
struct CameraNoise {
  using CantossSerializable = void;
  float amplitudeGain = 0.0f;
  float frequencyGain = 1.0f;
};

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Lens lens;

  BodyMode body = BodyMode::Follow;
  Vector3 followOffset{0, 0, -10};  // world units from the follow target
  float followDamping = 0.0f;       // seconds to close about two thirds of a gap; 0 locks on

  AimMode aim = AimMode::Composer;
  float screenX = 0.5f;  // where the look-at target sits across the screen, 0..1
  float screenY = 0.5f;

  CameraNoise noise;

  // The last output: placement with the shake added, and the lens. Valid after the first
  // update; before it, the transform's placement.
  CameraState state() const;
  // Shown by a brain now (as the live camera or the target of a blend).
  bool isLive() const;
  // The aim stage that places the look-at target on screen, when the camera has one.
  bool hasComposer() const { return aim == AimMode::Composer; }

  void SetPriority(int value) { priority = value; }
  void SetFieldOfView(float degrees) { lens.fieldOfView = degrees; }
  float fieldOfView() const { return lens.fieldOfView; }
  void SetScreenOffset(Vector2 viewport) {
    screenX = viewport.x;
    screenY = viewport.y;
  }
  void SetNoiseAmplitudeGain(float gain) { noise.amplitudeGain = gain; }
  // Puts the camera at a world placement at once, with no damping from where it was; the
  // stages take over from there on the next update.
  void ForceCameraPosition(Vector3 position, Quaternion rotation);
  // Ranks the camera as the most recently activated among those of its priority.
  void Prioritize();

  // One update of the stages (the camera system calls it; tests may too).
  void UpdateCameraState(float deltaTime, float aspect);

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Quaternion ComposeRotation(Vector3 from, Vector3 target, float aspect) const;
  CameraState _state;
  bool _hasState = false;
  bool _dampingPrimed = false;  // false: the next follow update snaps to its target
  float _noiseTime = 0.0f;
};

}  // namespace cantoss::camera
