#pragma once
// GameplayHud: one side's HUD in the gameplay window: that side's wealth and a row of can
// images, one per throw, lit in throw order. The window fades it through its canvas group;
// the match controller writes its money and lights its cans.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace cantoss::ui {

class CanvasGroup;
class Image;
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class GameplayHud : public Component {
 public:
  // The HUD's group; its opacity is what the window's fades change.
  Ref<::cantoss::ui::CanvasGroup> CanvasGroup;
  Ref<ui::TextLabel> moneyText;
  // One per throw, in throw order; a lit can is one whose scene object is shown. There
  // should be at least the match's maxThrowCount of them.
  std::vector<Ref<ui::Image>> thrownCanImages;

  // Money 0 and every can image hidden.
  void RestartState();
  // The wealth as a plain decimal integer: no separators, no currency sign.
  void UpdateMoneyText(int32_t number);
  // Shows image `index` (0 for the first throw); an index outside the row lights nothing.
  void EnableCanThrowImage(int32_t index);
};

}  // namespace cantoss
