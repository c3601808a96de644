/*
 * Keeps an image over a world object until it is switched off. Awake finds the two rectangles that
 * placing needs, Setup supplies the picture, target and callback, and LateUpdate repeats the
 * placing.
 */
#include "ui/widgets/ImageAtWorldPosition.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/WorldAnchor.h"

namespace cantoss {

void ImageAtWorldPosition::Awake() {
  _rectTransform = GetComponent<ui::RectTransform>();
  _canvasRectTransform = widgets::RootRect(*this);
}

render::Camera* ImageAtWorldPosition::TargetCamera() { return widgets::CameraOrMain(_targetCamera); }

void ImageAtWorldPosition::Setup(Ref<ui::Sprite> sprite, Color color, Transform* target, std::function<void()> onDisabled) {
  if (ui::Image* picture = image.get()) {
    picture->sprite = sprite;
    picture->color = color;
  }
  _target = target;
  // Remembers that a target was given, so LateUpdate can tell a destroyed target from none at all;
  // with none the image stays active where it is.
  _followsTarget = target != nullptr;
  Place();
  _onDisabled = std::move(onDisabled);
}

void ImageAtWorldPosition::LateUpdate() {
  if (_followsTarget && !_target) {
    gameObject().SetActive(false);
    return;
  }
  Place();
}

void ImageAtWorldPosition::Place() {
  if (const Transform* target = _target.get()) {
    widgets::PlaceOver(_rectTransform.get(), target->position(), TargetCamera(), _canvasRectTransform.get());
  }
}

void ImageAtWorldPosition::OnDisable() {
  _followsTarget = false;
  // Moved out before the call, so if the callback runs Setup again, the new onDisabled is not
  // overwritten here.
  std::function<void()> done = std::move(_onDisabled);
  _onDisabled = nullptr;
  if (done) done();
}

struct ImageAtWorldPosition::Registration {
  static void Describe(TypeBuilder<ImageAtWorldPosition>& t) {
    t.Base<Component>();
    t.Field("image", &ImageAtWorldPosition::image);
  }
};

CANTOSS_TYPE(ImageAtWorldPosition) { ImageAtWorldPosition::Registration::Describe(t); }

}  // namespace cantoss
