#pragma once
// Shadow: draws its object's graphic once more, offset by effectDistance (canvas units,
// down-right by default) in effectColor, under the graphic itself. With useGraphicAlpha the
// copy's alpha follows the graphic's own (a half-transparent label casts a fainter
// shadow). Several effects on one object apply in component order.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::ui {

struct UiMesh;

class Shadow : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{1.0f, -1.0f};
  bool useGraphicAlpha = true;

  // Rewrites the graphic's triangles: copies first (drawn under), the original after.
  virtual void ModifyMesh(ui::UiMesh& mesh);

 protected:
  // Appends to out (another mesh than source) a copy of source's triangles moved by offset,
  // in effectColor.
  void AppendCopy(const ui::UiMesh& source, Vector2 offset, ui::UiMesh& out) const;
};

}  // namespace cantoss::ui
