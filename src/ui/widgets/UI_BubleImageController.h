#pragma once
// UI_BubleImageController: the three images of an icon bubble: its background, the icon and
// the cross-out mark over it.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss::ui {
class Image;
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

class UI_BubleImageController : public Component {
 public:
  Ref<ui::Image> backgroundImage;
  Ref<ui::Image> targetImage;
  Ref<ui::Image> crossOutImage;

  // The cross-out mark's object is active exactly when isCrossActive.
  void SetBubbleImageData(Color bubbleBackgroundColor, Ref<ui::Sprite> targetImageSprite, bool isCrossActive);

  struct Registration;
};

}  // namespace cantoss
