#pragma once
// BubbleImageData: what one icon bubble (UI_BubbleElementController) shows and follows.
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"

namespace cantoss::ui {
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

struct BubbleImageData {
  Ref<ui::Sprite> targetImageSprite;
  // Shows the cross-out mark over the icon.
  bool displayCross = false;
  // Seconds the bubble stays up, its pop-out not counted.
  float lifeTime = 1.0f;
  // Offset from the target in the camera's screen plane, world units.
  Vector2 v2_offset;
  Color bubbleImageColor = Color::white();
  // The world object the bubble follows; the bubble ends itself when it is destroyed.
  Ref<Transform> TargetPosition;
};

}  // namespace cantoss
