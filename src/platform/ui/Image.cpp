/*
 * Gives an image its natural size from the sprite and turns its settings into mesh shapes.
 * BuildMesh chooses the shape by type and leaves the geometry to ImageGeometry, while
 * MeshInputsChanged compares a snapshot of the same inputs with the last one kept. The two go
 * together: an input added to BuildMesh has to join Look as well, or changing it would not be
 * noticed. An image without a sprite still draws, as a plain rectangle with no natural size.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Registration.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/RectTransform.h"

namespace cantoss::ui {

void Image::SetNativeSize() {
  const Sprite* s = sprite.value().get();
  if (s == nullptr) return;
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(RectTransformAxis::Horizontal, s->size().x);
  rt.SetSizeWithCurrentAnchors(RectTransformAxis::Vertical, s->size().y);
}

// One texel counts as one layout unit; without a sprite the image asks for no room.
float Image::preferredWidth() {
  const Sprite* s = sprite.value().get();
  return s != nullptr ? s->size().x : 0.0f;
}

float Image::preferredHeight() {
  const Sprite* s = sprite.value().get();
  return s != nullptr ? s->size().y : 0.0f;
}

// The snapshot is stored as soon as it differs, so a change is reported once and the caller has to
// rebuild on that answer.
bool Image::MeshInputsChanged() {
  Look now;
  if (const Sprite* s = sprite.value().get()) {
    now.sprite = s;
    // Copied besides the pointer, so a change inside the same sprite object counts too.
    now.texture = s->texture();
    now.uv = s->uv();
    now.size = s->size();
    now.border = s->border();
  }
  now.type = type;
  now.preserveAspect = preserveAspect;
  now.fillCenter = fillCenter;
  now.fillMethod = fillMethod;
  now.fillOrigin = fillOrigin;
  now.fillAmount = fillAmount;
  now.fillClockwise = fillClockwise;
  if (now == _built) return false;
  _built = now;
  return true;
}

void Image::BuildMesh(ui::UiMesh& mesh, const Rect& rect, float) {
  const Sprite* s = sprite.value().get();
  const render::TextureId texture = s != nullptr ? s->texture() : render::kNoTexture;
  const Rect uv = s != nullptr ? s->uv() : Rect(0, 0, 1, 1);
  const Vector2 size = s != nullptr ? s->size() : Vector2::zero();
  const Color c = drawColor();
  // Only Filled and Simple use the fitted rect; the sliced case stretches over the whole one.
  const Rect fitted = (preserveAspect && s != nullptr) ? ui::PreserveAspect(rect, size) : rect;
  switch (type) {
    case ImageType::Sliced:
    case ImageType::Tiled: {
      const Vector4 b = s != nullptr ? s->border() : Vector4();
      // With no border there are no patches to keep, so one quad does.
      if (b.x + b.y + b.z + b.w > 0) {
        ui::AddSliced(mesh, texture, rect, uv, b, size, fillCenter, c);
      } else {
        mesh.AddRect(texture, rect, uv, c);
      }
      return;
    }
    case ImageType::Filled:
      ui::AddFilled(mesh, texture, fitted, uv, fillMethod, fillOrigin, fillAmount, fillClockwise, c);
      return;
    case ImageType::Simple:
      mesh.AddRect(texture, fitted, uv, c);
      return;
  }
}

CANTOSS_TYPE(Image) {
  t.Base<Graphic>();
  t.Enum<ImageType>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
  t.Enum<FillMethod>({{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
  t.Field("sprite", &Image::sprite);
  t.Field("imageType", &Image::type);  // "type" names the component in scene data
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("fillCenter", &Image::fillCenter);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Method("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace cantoss::ui
