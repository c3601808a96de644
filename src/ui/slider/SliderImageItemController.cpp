#include "ui/slider/SliderImageItemController.h"

#include "platform/engine/Registration.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/slider/SliderZone.h"

namespace cantoss {

// Dresses one section of the bar from its zone; each of the three parts is optional, and an empty
// reference is skipped.
void SliderImageItemController::Initialize(float rectTransformWidth, const SliderZone& zone) {
  if (ui::Image* background = sectionImageBackground.get()) {
    // SizeRatio is the zone's length in slider units, so it is a share of the width on a slider
    // one unit long: a zone from 0.25 to 0.75 on a bar 300 wide gets 150.
    background->rectTransform().SetSizeWithCurrentAnchors(ui::RectTransformAxis::Horizontal,
                                                          zone.SizeRatio() * rectTransformWidth);
    background->color = zone.BackgroundColor();
    background->sprite = zone.backgroundSprite;
  }
  if (ui::Image* icon = imageIcon.get()) {
    icon->sprite = zone.iconSprite;
    // Without an icon sprite the image is made fully transparent, whatever iconColor says.
    icon->color = zone.IconSprite() != nullptr ? zone.IconColor() : Color::clear();
  }
  if (ui::TextLabel* text = displayText.get()) {
    text->SetText(zone.TextToDisplay());
    text->color = zone.TextColor();
  }
}

CANTOSS_TYPE(SliderImageItemController) {
  t.Base<Component>();
  t.Field("sectionImageBackground", &SliderImageItemController::sectionImageBackground);
  t.Field("imageIcon", &SliderImageItemController::imageIcon);
  t.Field("displayText", &SliderImageItemController::displayText);
}

}  // namespace cantoss
