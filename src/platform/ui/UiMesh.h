#pragma once
// The triangles one graphic draws, in its local space (the space of its rect), grouped by
// texture. Graphics fill it; effects (Shadow, Outline) rewrite it; the UI system moves it
// to the screen and hands it to the 2D canvas.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Canvas2D.h"

namespace cantoss::ui {

struct UiMesh {
  struct Batch {
    render::TextureId texture = render::kNoTexture;
    uint32_t first = 0;  // into vertices, three per triangle
    uint32_t count = 0;
  };
  std::vector<render::Vertex2D> vertices;
  std::vector<Batch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
  bool empty() const { return vertices.empty(); }

  void AddTriangles(render::TextureId texture, std::span<const render::Vertex2D> triangles);
  // Corners in order around the quad: triangles 0-1-2 and 0-2-3.
  void AddQuad(render::TextureId texture, const render::Vertex2D (&corners)[4]);
  // uv's x, y is its top-left corner (texture convention); the rect's top edge takes it.
  void AddRect(render::TextureId texture, const Rect& position, const Rect& uv, Color color);
};

}  // namespace cantoss::ui
