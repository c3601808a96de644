#include "platform/ui/Shadow.h"

#include "platform/engine/FieldCodec.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiMesh.h"

namespace cantoss {

void Shadow::AppendCopy(const ui::UiMesh& source, Vector2 offset, ui::UiMesh& out) const {
  std::vector<render::Vertex2D> copy;
  for (const ui::UiMesh::Batch& b : source.batches) {
    copy.assign(source.vertices.begin() + b.first, source.vertices.begin() + b.first + b.count);
    for (render::Vertex2D& v : copy) {
      v.position += offset;
      const float a = useGraphicAlpha ? effectColor.a * v.color.a : effectColor.a;
      v.color = Color(effectColor.r, effectColor.g, effectColor.b, a);
    }
    out.AddTriangles(b.texture, copy);
  }
}

void Shadow::ModifyMesh(ui::UiMesh& mesh) {
  if (mesh.empty()) return;
  ui::UiMesh out;
  AppendCopy(mesh, effectDistance, out);
  for (const ui::UiMesh::Batch& b : mesh.batches) {
    out.AddTriangles(b.texture, std::span(mesh.vertices).subspan(b.first, b.count));
  }
  mesh = std::move(out);
}

void Outline::ModifyMesh(ui::UiMesh& mesh) {
  if (mesh.empty()) return;
  ui::UiMesh out;
  const Vector2 d = effectDistance;
  for (const Vector2 offset : {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)}) {
    AppendCopy(mesh, offset, out);
  }
  for (const ui::UiMesh::Batch& b : mesh.batches) {
    out.AddTriangles(b.texture, std::span(mesh.vertices).subspan(b.first, b.count));
  }
  mesh = std::move(out);
}

CANTOSS_TYPE(Shadow) {
  t.Base<Component>();
  t.Field("effectColor", &Shadow::effectColor);
  t.Field("effectDistance", &Shadow::effectDistance);
  t.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

CANTOSS_TYPE(Outline) { t.Base<Shadow>(); }

}  // namespace cantoss
