/*
 * Writes one side's money and lights its can images through references that may be empty: a
 * missing label or image is passed over, so a partly wired HUD still runs. RestartState hides the
 * whole row, and EnableCanThrowImage then lights it again one index at a time.
 */
#include "match/hud/GameplayHud.h"

#include <string>

#include "platform/engine/Registration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

void GameplayHud::RestartState() {
  UpdateMoneyText(0);
  for (const Ref<ui::Image>& image : thrownCanImages) {
    if (ui::Image* i = image.get()) i->gameObject().SetActive(false);
  }
}

void GameplayHud::UpdateMoneyText(int32_t number) {
  if (ui::TextLabel* label = moneyText.get()) label->SetText(std::to_string(number));
}

void GameplayHud::EnableCanThrowImage(int32_t index) {
  // With three images, 0 to 2 pass; -1 and 3 return before the vector is indexed.
  if (index < 0 || static_cast<size_t>(index) >= thrownCanImages.size()) return;
  if (ui::Image* image = thrownCanImages[static_cast<size_t>(index)].get()) image->gameObject().SetActive(true);
}

CANTOSS_TYPE(GameplayHud) {
  t.Base<Component>();
  t.Field("CanvasGroup", &GameplayHud::CanvasGroup);
  t.Field("moneyText", &GameplayHud::moneyText);
  t.Field("thrownCanImages", &GameplayHud::thrownCanImages);
  t.Method("RestartState", &GameplayHud::RestartState);
  t.Method("UpdateMoneyText", &GameplayHud::UpdateMoneyText);
  t.Method("EnableCanThrowImage", &GameplayHud::EnableCanThrowImage);
}

}  // namespace cantoss
