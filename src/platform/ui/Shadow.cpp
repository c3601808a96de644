#include "platform/ui/Shadow.h"

#include "platform/engine/Registration.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiMesh.h"

namespace cantoss::ui {

namespace {
// The rewritten mesh is built here and swapped with the graphic's: both buffers keep their
// capacity, so a UI drawn the same way every frame allocates nothing. Effects run on the
// main thread, one at a time.
ui::UiMesh& Scratch() {
  static ui::UiMesh scratch;
  scratch.Clear();
  return scratch;
}

void Replace(ui::UiMesh& mesh, ui::UiMesh& with) {
  mesh.vertices.swap(with.vertices);
  mesh.batches.swap(with.batches);
}
}  // namespace

void Shadow::AppendCopy(const ui::UiMesh& source, Vector2 offset, ui::UiMesh& out) const {
  for (const ui::UiMesh::Batch& b : source.batches) {
    const size_t first = out.vertices.size();
    out.AddTriangles(b.texture, std::span(source.vertices).subspan(b.first, b.count));
    for (size_t i = first; i < out.vertices.size(); ++i) {
      render::Vertex2D& v = out.vertices[i];
      v.position += offset;
      const float a = useGraphicAlpha ? effectColor.a * v.color.a : effectColor.a;
      v.color = Color(effectColor.r, effectColor.g, effectColor.b, a);
    }
  }
}

void Shadow::ModifyMesh(ui::UiMesh& mesh) {
  if (mesh.empty()) return;
  ui::UiMesh& out = Scratch();
  AppendCopy(mesh, effectDistance, out);
  for (const ui::UiMesh::Batch& b : mesh.batches) {
    out.AddTriangles(b.texture, std::span(mesh.vertices).subspan(b.first, b.count));
  }
  Replace(mesh, out);
}

void Outline::ModifyMesh(ui::UiMesh& mesh) {
  if (mesh.empty()) return;
  ui::UiMesh& out = Scratch();
  const Vector2 d = effectDistance;
  for (const Vector2 offset : {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)}) {
    AppendCopy(mesh, offset, out);
  }
  for (const ui::UiMesh::Batch& b : mesh.batches) {
    out.AddTriangles(b.texture, std::span(mesh.vertices).subspan(b.first, b.count));
  }
  Replace(mesh, out);
}

CANTOSS_TYPE(Shadow) {
  t.Base<Component>();
  t.Field("effectColor", &Shadow::effectColor);
  t.Field("effectDistance", &Shadow::effectDistance);
  t.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

CANTOSS_TYPE(Outline) { t.Base<Shadow>(); }

}  // namespace cantoss::ui
