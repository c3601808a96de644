/*
 * Gathers triangles into one flat vertex list and keeps the batch list in step with it. Rects
 * become quads and quads become two triangles, so everything ends in AddTriangles, where a batch
 * either grows or starts.
 */
#include "platform/ui/UiMesh.h"

namespace cantoss::ui {

void UiMesh::AddTriangles(render::TextureId texture, std::span<const render::Vertex2D> triangles) {
  // A trailing partial triangle is dropped: 8 vertices keep 6, and 2 add nothing.
  const size_t n = triangles.size() - triangles.size() % 3;
  if (n == 0) return;
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(n));
  // Only the last batch may grow, so triangles keep the order they were added in when textures
  // alternate.
  if (!batches.empty() && batches.back().texture == texture && batches.back().first + batches.back().count == first) {
    batches.back().count += static_cast<uint32_t>(n);
  } else {
    batches.push_back({texture, first, static_cast<uint32_t>(n)});
  }
}

void UiMesh::AddQuad(render::TextureId texture, const render::Vertex2D (&c)[4]) {
  const render::Vertex2D tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
  AddTriangles(texture, tris);
}

void UiMesh::AddRect(render::TextureId texture, const Rect& p, const Rect& uv, Color color) {
  const render::Vertex2D c[4] = {
      {{p.xMin(), p.yMin()}, {uv.xMin(), uv.yMax()}, color},
      {{p.xMin(), p.yMax()}, {uv.xMin(), uv.yMin()}, color},
      {{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMin()}, color},
      {{p.xMax(), p.yMin()}, {uv.xMax(), uv.yMax()}, color},
  };
  AddQuad(texture, c);
}

}  // namespace cantoss::ui
