#pragma once
// WindowUISprites: a pool of images kept over world objects (hints on the table).
// Registration makes minSprites idle images (copies of the `imageSprite` template, children
// of the window). AddImageAtWorldPosition hands one out, pulsing by default (its scale to 1.5
// and back, each way tweenDuration seconds); the caller switches the returned object off
// when the image is no longer wanted, which stops the pulse, puts its scale back to 1 and
// returns it to the queue.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "ui/widgets/ImageAtWorldPosition.h"
#include "ui/widgets/WidgetPool.h"
#include "ui/windows/WindowBase.h"

namespace cantoss::ui {
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

class WindowUISprites : public WindowBase {
 public:
  // The image template; its root carries an ImageAtWorldPosition (checked at load).
  Ref<Template> imageSprite;
  int32_t minSprites = 2;
  // Seconds: the half-period of the pulse.
  float tweenDuration = 0.83f;

  void Initialize() override;
  // The image's scene object, or nullptr when none could be made.
  GameObject* AddImageAtWorldPosition(Ref<ui::Sprite> sprite, Color color, Transform* target);
  GameObject* AddImageAtWorldPosition(Ref<ui::Sprite> sprite, Color color, Transform* target, bool canTween);

  const WidgetPool<ImageAtWorldPosition>& pool() const { return _spritesQueue; }

  struct Registration;

 private:
  WidgetPool<ImageAtWorldPosition> _spritesQueue;
};

}  // namespace cantoss
