#pragma once
// The brain sits on the main camera's scene object and shows the virtual cameras through
// it: each frame (CameraSystem, OnLateUpdate) it picks the live camera, the solo camera if
// one is set, else the highest priority among the active ones (among equals the most
// recently activated), and writes its placement to its own transform and its lens to the
// CameraRig, which the brain binds to its transform while enabled.
//
// A change of live camera blends with defaultBlend: from the outgoing camera (still
// followed while it exists, frozen once inactive) or, when a blend is interrupted, from
// where the interrupted blend had got to. The first camera ever shown, and changes to or
// from a solo camera, cut. With no camera active the main camera stays where it was.
// Blend time is scaled game time unless ignoreTimeScale.
#include <optional>

#include "platform/camera/CameraBlend.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace cantoss::camera {

class CameraBrain : public Component {
 public:
  CameraBlendDefinition defaultBlend;  // ease in-out over 2 seconds
  bool ignoreTimeScale = false;
  // The new live camera, raised in OnLateUpdate when the brain switches (cut or blend).
  Event<VirtualCamera*> onCameraActivated;

  VirtualCamera* activeVirtualCamera() const { return _live.get(); }
  bool isBlending() const { return _blend.has_value(); }
  // The blend under way, or nullptr.
  const CameraBlend* activeBlend() const { return _blend ? &*_blend : nullptr; }
  // What the main camera shows since the last update.
  const CameraState& outputState() const { return _output; }

  void SetDefaultBlend(const CameraBlendDefinition& blend) { defaultBlend = blend; }
  void SetDefaultBlendTime(float seconds) { defaultBlend.time = seconds; }

  // One frame of choosing and blending (the camera system calls it).
  void UpdateBrain(float deltaTime);

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SwitchTo(VirtualCamera* wanted, bool wantedIsSolo);
  Ref<VirtualCamera> _live;
  bool _liveIsSolo = false;
  std::optional<CameraBlend> _blend;
  Ref<VirtualCamera> _blendFrom;
  CameraState _blendFromState;
  CameraState _output;
  bool _hasOutput = false;
  friend class CameraSystem;
};

}  // namespace cantoss::camera
