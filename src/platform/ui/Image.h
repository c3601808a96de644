#pragma once
// Image: a sprite (or, without one, a plain rectangle of its colour) stretched over its
// rect. Sliced images keep the sprite's borders at their size and stretch the middle;
// filled images show part of the sprite: a bar along one axis, or a pie for circular
// progress (Radial360: fillAmount 0.25 from the top, clockwise, is the top-right quarter).
//
// fillOrigin by method:
//   Horizontal  0 left, 1 right                    Vertical   0 bottom, 1 top
//   Radial90    0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the pie's centre)
//   Radial180   0 bottom, 1 left, 2 top, 3 right (the edge the half pie stands on)
//   Radial360   0 bottom, 1 right, 2 top, 3 left (where the pie starts)
// Hits are tested on the whole rect, whatever part is filled.
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/Sprite.h"

namespace cantoss::ui {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  // The sprite gives the image its size in a layout: a layout field (LayoutEdits.h).
  LayoutField<Ref<Sprite>> sprite;  // empty: a plain rectangle
  ImageType type = ImageType::Simple;  // "imageType" in scene data; Tiled draws as Sliced
  bool preserveAspect = false;  // Simple and Filled: fit the sprite's shape inside the rect
  bool fillCenter = true;       // Sliced: draw the middle
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;      // 0..1 (clamped where it is used)
  bool fillClockwise = true;

  Sprite* activeSprite() const { return sprite.value().get(); }
  // Sizes the rect to the sprite's size in texels.
  void SetNativeSize();

  float preferredWidth() override;
  float preferredHeight() override;
  void BuildMesh(ui::UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;

 protected:
  bool MeshInputsChanged() override;

 private:
  // Everything BuildMesh reads besides the rect and the colour, as it was last built.
  struct Look {
    const Sprite* sprite = nullptr;
    render::TextureId texture = render::kNoTexture;
    Rect uv;
    Vector2 size;
    Vector4 border;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool operator==(const Look&) const = default;
  };
  Look _built;
};

}  // namespace cantoss::ui
