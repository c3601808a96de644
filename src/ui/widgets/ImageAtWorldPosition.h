#pragma once
// ImageAtWorldPosition: an image kept over a world object, placed again in LateUpdate each
// frame. Switching its object off runs the stored onDisabled once and forgets it (a pool
// takes the image back there). An image whose target is destroyed switches itself off.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"

namespace cantoss::render {
class Camera;
}  // namespace cantoss::render

namespace cantoss::ui {
class Image;
class RectTransform;
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

class ImageAtWorldPosition : public Component {
 public:
  Ref<ui::Image> image;

  void Setup(Ref<ui::Sprite> sprite, Color color, Transform* target, std::function<void()> onDisabled);
  // The main camera, looked up on first use.
  render::Camera* TargetCamera();
  Transform* target() const { return _target.get(); }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  struct Registration;

 private:
  void Place();

  Ref<Transform> _target;
  bool _followsTarget = false;
  Ref<ui::RectTransform> _rectTransform;
  Ref<ui::RectTransform> _canvasRectTransform;
  Ref<render::Camera> _targetCamera;
  std::function<void()> _onDisabled;
};

}  // namespace cantoss
