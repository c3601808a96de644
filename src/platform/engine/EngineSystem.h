#pragma once
// A facility that takes part in the frame (physics, tweens, cameras, input, rendering,
// audio). Modules define one and reach it with Engine::Current().GetSystem<T>(), which
// creates it on first use; the engine calls the phases below in ascending order() within
// each phase. See Engine.h for where each phase falls in the frame.
#include "platform/engine/Component.h"

namespace cantoss {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Lower runs first within a phase.
  virtual int order() const { return 0; }

  virtual void OnFrameBegin() {}              // input: before scene loads and Start
  virtual void OnFixedStep(float /*dt*/) {}   // after the FixedUpdate hooks of each step
  virtual void OnAfterRoutines() {}           // tweens, delayed calls: after Update and routines
  virtual void OnLateUpdate() {}              // after the LateUpdate hooks: cameras
  virtual void OnRender() {}                  // skipped by nothing; the null renderer does nothing
  virtual void OnFrameEnd() {}                // after end-of-frame routines, before destroys
  // A component is about to be destroyed (its OnDestroy has run); drop what points at it.
  virtual void OnComponentDestroyed(Component& /*component*/) {}
  // The active scene is being replaced: objects of the old scene are about to go.
  virtual void OnSceneUnloading() {}
};

}  // namespace cantoss
