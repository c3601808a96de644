#pragma once
// The renderer of the current engine: keeps the enabled cameras, renderers and lights, and
// draws a frame in OnRender (order kOrder, after anything that fills the 2D canvas or the
// world quads in its own OnRender): for each camera in depth order the opaque surfaces, the
// transparent ones farthest first, then world quads; then the 2D canvas over everything.
//
// It draws into the open Window (render::Window); without one (headless, or before the
// window opens) it is the null renderer: it only closes the frame's 2D and world-quad lists.
// Nothing else in the game depends on a frame having been drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Transform.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"

namespace cantoss::render {
class Renderer;
class Light;
class MinScreenSize;
}  // namespace cantoss::render

namespace cantoss::render {

namespace detail {
struct FrameData;
}

class RenderSystem : public EngineSystem {
 public:
  static constexpr int kOrder = 1000;
  RenderSystem();
  int order() const override { return kOrder; }

  // The current engine's renderer (made on first use).
  static RenderSystem& Get();

  void OnRender() override;
  void OnComponentDestroyed(Component& component) override;

  // --- registration: components call these from OnEnable / OnDisable ---
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(MinScreenSize& keeper);
  void Remove(MinScreenSize& keeper);

  // Enabled cameras in drawing order (ascending depth, then the order they were enabled).
  std::vector<Camera*> cameras() const;
  // The first of cameras() tagged "MainCamera", or nullptr; without making the list.
  Camera* mainCamera() const;
  const std::vector<Renderer*>& renderers() const { return _renderers; }
  // The light the frame is lit by, or nullptr.
  Light* mainLight() const;

  Color ambientLight = Color(0.212f, 0.227f, 0.259f, 1.0f);
  RenderingPath renderingPath = RenderingPath::Forward;

  // Frames drawn into a window so far (the null renderer counts none).
  int64_t framesDrawn() const { return _framesDrawn; }

  // What would be drawn now, for the backend (and tests). Valid until the components change.
  void BuildFrame(detail::FrameData& out);

 private:
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;
  std::vector<Light*> _lights;
  std::vector<MinScreenSize*> _minScreenSizes;
  // The keepers' Transforms that moved since the last frame: the others keep their growth
  // under a camera that did not move without measuring.
  std::unique_ptr<TransformWatch> _keeperMoves;  // made with the first keeper
  int64_t _framesDrawn = 0;
};

}  // namespace cantoss::render
