#pragma once
// Coloured, textured quads in world space for particle effects and other short-lived marks:
// billboards that turn to face each camera drawing them, and fixed quads given by their
// corners. Like Canvas2D, the list is filled during the frame (Update, LateUpdate, or
// OnRender below RenderSystem::kOrder) and drawn once by the renderer after the transparent
// surfaces, depth-tested against the scene but not writing depth; billboards are sorted
// farthest first for each camera. lastFrame() keeps what was drawn (tests).
#include <span>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace cantoss::render {

enum class BlendMode : uint8_t {
  Alpha,     // source over
  Additive,  // light-like: adds colour times alpha
};

struct WorldVertex {
  Vector3 position;  // world, metres
  Vector2 uv;        // (0, 0) top-left of the texture
  Color color = Color::white();
};

struct Billboard {
  Vector3 center;      // world, metres
  Vector2 size;        // metres, width x height as seen
  float rotation = 0;  // degrees, counter-clockwise as seen by the camera
  Color color = Color::white();
  TextureId texture = kNoTexture;
  Rect uv = Rect(0, 0, 1, 1);
  BlendMode blend = BlendMode::Alpha;
  int layer = 0;  // scene layer, for cameras' culling masks
};

struct WorldQuad {
  WorldVertex corners[4];  // in order around the quad; either side faces the camera
  TextureId texture = kNoTexture;
  BlendMode blend = BlendMode::Alpha;
  int layer = 0;
};

class WorldQuads : public EngineSystem {
 public:
  static WorldQuads& Get();

  void DrawBillboard(const Billboard& billboard) { _billboards.push_back(billboard); }
  void DrawBillboards(std::span<const Billboard> billboards) {
    _billboards.insert(_billboards.end(), billboards.begin(), billboards.end());
  }
  void DrawQuad(const WorldQuad& quad) { _quads.push_back(quad); }

  const std::vector<Billboard>& billboards() const { return _billboards; }
  const std::vector<WorldQuad>& quads() const { return _quads; }

  struct Frame {
    std::vector<Billboard> billboards;
    std::vector<WorldQuad> quads;
  };
  const Frame& lastFrame() const { return _lastFrame; }
  // Called by the renderer once the frame is drawn.
  void EndFrame();

 private:
  std::vector<Billboard> _billboards;
  std::vector<WorldQuad> _quads;
  Frame _lastFrame;
};

}  // namespace cantoss::render
