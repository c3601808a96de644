#pragma once
// ParticleRenderSystem: puts the live particles of every enabled ParticleSystem into the
// renderer's lists once a frame.
//
// Why it lives here: the renderer draws lists of plain quads and knows nothing of what
// fills them, and the UI toolkit draws its own graphics; particles are one of the many
// users of both. So the dependency points from particles to render and ui (never back):
// the simulation stays in ParticleSystem, and this system only reads it and submits.
//
// Two forms, picked per system every frame:
//   world   a system whose object is not under a Canvas: each particle is a billboard in
//           render::WorldQuads (facing each camera, drawn after the transparent surfaces),
//           size metres square, the particle's colour and rotation, on the object's layer
//           for the cameras' culling masks.
//   UI      a system on an object under a Canvas (the object's own included): each
//           particle is a screen-space quad in render::Canvas2D at the root canvas's
//           sortingOrder layer, so it covers that canvas's graphics and lies under canvases
//           sorted above it. Positions under a canvas are screen pixels already; sizes are
//           canvas units, times the canvas's scaleFactor on screen. The canvas groups above
//           multiply the alpha (a hidden window hides its sparks); a disabled root canvas
//           shows none.
// The picture is the system's sprite (its part of the atlas texture), or a soft round dot
// made here once per process.
//
// Timing: OnRender at kOrder, just below the renderer, after LateUpdate, the cameras and
// the UI layout have moved everything for the frame. Steady frames allocate nothing here:
// the registry only changes when systems are enabled or disabled, and the renderer's lists
// keep their capacity from frame to frame. Main thread only.
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace cantoss::particles {

class ParticleSystem;

class ParticleRenderSystem final : public EngineSystem {
 public:
  static constexpr int kOrder = render::RenderSystem::kOrder - 10;

  // The current engine's (made on first use, together with the renderer).
  static ParticleRenderSystem& Get();
  int order() const override { return kOrder; }

  // ParticleSystem calls these from OnEnable / OnDisable.
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);

  void OnRender() override;
  void OnComponentDestroyed(Component& component) override;

  // Submits the particles of every registered system now (what OnRender does).
  void Submit();

  // The white dot drawn for systems without a sprite: 32 x 32 texels, opaque in the middle
  // and fading to clear at the rim. Made on first use; made again if it was destroyed.
  static render::TextureId DefaultTexture();

 private:
  std::vector<ParticleSystem*> _systems;  // in the order they were enabled
};

}  // namespace cantoss::particles
