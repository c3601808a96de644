#pragma once
// The virtual camera system of one engine: which virtual cameras are active, in which
// order they were activated, the solo camera, and the brains that show them.
//
// Timing: OnLateUpdate, after every LateUpdate hook, so a camera follows targets where this
// frame's scripts and tweens left them. First every active virtual camera (and the solo
// camera, active or not) updates its stages with the scaled frame time; then every brain
// picks its live camera and blends (see CameraBrain.h). The render module draws afterwards.
#include <cstdint>
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/engine/EngineSystem.h"

namespace cantoss::camera {

class CameraBrain;

class CameraSystem final : public EngineSystem {
 public:
  // The system of the running engine (created on first use).
  static CameraSystem& Current();

  void OnLateUpdate() override;
  // One update of every camera and brain with the given frame times (what OnLateUpdate
  // does with the engine's clocks).
  void UpdateCameras(float deltaTime, float unscaledDeltaTime);

  // Virtual cameras join when they become active and enabled and leave when they stop.
  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  // Ranks camera as the most recently activated; nothing when it is not active.
  void Prioritize(VirtualCamera& camera);
  // Highest priority among the active cameras; among equals the most recently activated.
  VirtualCamera* HighestPriority() const;
  // The active cameras, in the order they were activated.
  std::vector<VirtualCamera*> activeCameras() const;

  // The solo camera is shown by every brain whatever the priorities, and is updated even
  // while its object is inactive. Brains cut to it and cut back when it is cleared (a solo
  // view is a debugging and staging tool: an eased hand-over would hide what it is for).
  // A destroyed solo camera clears itself.
  void SetSoloCamera(VirtualCamera* camera) { _solo = Ref<VirtualCamera>(camera); }
  void ClearSoloCamera() { _solo.reset(); }
  VirtualCamera* soloCamera() const { return _solo.get(); }

  void AddBrain(CameraBrain& brain);
  void RemoveBrain(CameraBrain& brain);
  // Shown by some brain: its live camera, or the camera a blend is leaving.
  bool IsLive(const VirtualCamera& camera) const;

 private:
  struct Entry {
    Ref<VirtualCamera> camera;
    uint64_t stamp = 0;
  };
  std::vector<Entry> _active;
  uint64_t _nextStamp = 0;
  Ref<VirtualCamera> _solo;
  std::vector<Ref<CameraBrain>> _brains;
  // The copies UpdateCameras walks, kept between frames so that it allocates nothing.
  std::vector<Entry> _activeCopy;
  std::vector<Ref<CameraBrain>> _brainsCopy;
};

}  // namespace cantoss::camera
