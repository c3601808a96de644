/*
 * Copies the look of one bubble onto its images, skipping each image that is not assigned.
 */
#include "ui/widgets/UI_BubleImageController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/ui/Image.h"

namespace cantoss {

void UI_BubleImageController::SetBubbleImageData(Color bubbleBackgroundColor, Ref<ui::Sprite> targetImageSprite,
                                                 bool isCrossActive) {
  if (ui::Image* background = backgroundImage.get()) background->color = bubbleBackgroundColor;
  // The sprite is assigned even when the reference is empty, so no icon from earlier data stays
  // behind.
  if (ui::Image* icon = targetImage.get()) icon->sprite = targetImageSprite;
  // Switched both ways, since a reused bubble may still have the mark on from its last data.
  if (ui::Image* cross = crossOutImage.get()) cross->gameObject().SetActive(isCrossActive);
}

struct UI_BubleImageController::Registration {
  static void Describe(TypeBuilder<UI_BubleImageController>& t) {
    t.Base<Component>();
    t.Field("backgroundImage", &UI_BubleImageController::backgroundImage);
    t.Field("targetImage", &UI_BubleImageController::targetImage);
    t.Field("crossOutImage", &UI_BubleImageController::crossOutImage);
  }
};

CANTOSS_TYPE(UI_BubleImageController) { UI_BubleImageController::Registration::Describe(t); }

}  // namespace cantoss
