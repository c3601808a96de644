/*
 * Each update turns the system's choice of virtual camera into one output placement and lens, then
 * writes it to the brain's transform, the rig and the object's drawing camera. UpdateBrain
 * compares the wanted camera with the live one, and SwitchTo records the change and sets up or
 * drops the blend that later updates advance. The last output outlives a blend, so it can also
 * serve as a starting point. Enabling and disabling tie the brain to the system and the rig.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/CameraSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/render/Camera.h"

namespace cantoss::camera {

void CameraBrain::OnEnable() {
  CameraSystem::Current().AddBrain(*this);
  CameraRig::Main().Bind(&transform());
}

void CameraBrain::OnDisable() {
  Engine& engine = Engine::Current();
  if (CameraSystem* system = engine.FindSystem<CameraSystem>()) system->RemoveBrain(*this);
  // Unbinds only its own transform: if another brain has bound the rig since, that binding must
  // survive this one being disabled.
  if (CameraRig* rig = engine.FindSystem<CameraRig>(); rig != nullptr && rig->boundTransform() == &transform()) {
    rig->Bind(nullptr);
  }
}

void CameraBrain::SwitchTo(VirtualCamera* wanted, bool wantedIsSolo) {
  // Before the first output there is nothing to leave from, hence the cut. _liveIsSolo still
  // describes the outgoing camera here, so it must be read before it is overwritten below.
  const bool cut = !_hasOutput || wantedIsSolo || _liveIsSolo || defaultBlend.isCut();
  if (cut) {
    _blend.reset();
    _blendFrom.reset();
  } else {
    if (VirtualCamera* outgoing = _live.get(); outgoing != nullptr && !_blend) {
      _blendFrom = Ref<VirtualCamera>(outgoing);
      _blendFromState = outgoing->state();
    } else {
      // Mid-blend, or the outgoing camera is gone: leave from what is on screen now.
      _blendFrom.reset();
      // This also covers a camera appearing after a spell with none active: _live is empty but
      // _output still holds the last picture, so the blend starts there.
      _blendFromState = _output;
    }
    _blend = CameraBlend{defaultBlend, 0.0f};
  }
  _live = Ref<VirtualCamera>(wanted);
  _liveIsSolo = wantedIsSolo;
}

void CameraBrain::UpdateBrain(float deltaTime) {
  const CameraSystem& system = CameraSystem::Current();
  VirtualCamera* solo = system.soloCamera();
  VirtualCamera* wanted = solo != nullptr ? solo : system.HighestPriority();
  if (wanted == nullptr) {
    // Nothing to show: the main camera holds its placement until a camera is activated.
    _live.reset();
    _liveIsSolo = false;
    _blend.reset();
    _blendFrom.reset();
    return;
  }

  bool switched = false;
  // The solo flag is compared as well as the pointer, so making the already live camera solo, or
  // clearing it, counts as a switch and raises the event.
  if (wanted != _live.get() || (solo != nullptr) != _liveIsSolo) {
    SwitchTo(wanted, solo != nullptr);
    switched = true;
  } else if (_blend) {
    // Time is not added on the frame of the switch, so a blend starts at elapsed 0. A negative or
    // NaN step adds nothing.
    _blend->elapsed += deltaTime > 0 ? deltaTime : 0.0f;
    if (_blend->finished()) {
      _blend.reset();
      _blendFrom.reset();
    }
  }

  const CameraState target = wanted->state();
  if (_blend) {
    // Refreshed each frame while the outgoing camera exists; once it is gone, the last state read
    // stays in use.
    if (VirtualCamera* from = _blendFrom.get()) _blendFromState = from->state();
    _output = CameraState::Lerp(_blendFromState, target, _blend->weight());
  } else {
    _output = target;
  }
  _hasOutput = true;

  transform().SetPositionAndRotation(_output.position, _output.rotation);
  CameraRig& rig = CameraRig::Main();
  // With several brains, only the one whose transform is bound may set the rig's lens, which keeps
  // lens and placement from the same source.
  if (rig.boundTransform() == &transform()) rig.SetLens(_output.lens);
  // The picture is drawn through the object's Camera: it must see through the same lens as
  // the rig that touch input casts its rays through.
  if (render::Camera* drawn = gameObject().GetComponent<render::Camera>()) {
    drawn->fieldOfView = _output.lens.fieldOfView;
    drawn->nearClipPlane = _output.lens.nearClipPlane;
    drawn->farClipPlane = _output.lens.farClipPlane;
  }

  // Raised last, so listeners find the transform, the rig and outputState() already updated for
  // the new camera.
  if (switched) onCameraActivated.Invoke(wanted);
}

CANTOSS_TYPE(CameraBrain) {
  t.Base<Component>();
  t.FullName("cantoss.camera.CameraBrain");
  t.Field("defaultBlend", &CameraBrain::defaultBlend);
  t.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
  t.Field("onCameraActivated", &CameraBrain::onCameraActivated);
  t.Method("SetDefaultBlendTime", &CameraBrain::SetDefaultBlendTime);
}

}  // namespace cantoss::camera
