#pragma once
// CircularBarData: what a circular bar (UI_BarController) shows and follows, handed in by
// whoever asks for the bar and copied into it. The bar polls the callbacks every UpdateRate
// seconds; an empty callback reads as its neutral answer (progress 0, no caption, visible,
// no icons, no check marks).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace cantoss::ui {
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

struct CircularBarData {
  // 0..1.
  std::function<float()> Progress;
  // Seconds between two polls of the callbacks (0: every frame).
  float UpdateRate = 0.0f;
  // false: the bar fills and ends at 1; true: it empties and ends at 0.
  bool EndsOnZero = false;
  // The world object the bar follows; the bar ends itself when it is destroyed.
  Ref<Transform> TargetPosition;
  std::function<std::string()> UpdateText;
  std::function<bool()> IsVisible;
  // Icons around the circle, or none.
  std::function<std::optional<std::vector<Ref<ui::Sprite>>>()> GetSprites;
  bool showTextBubble = false;
  // Which icons show their check mark.
  std::function<std::vector<bool>()> GetSpriteState;
};

}  // namespace cantoss
