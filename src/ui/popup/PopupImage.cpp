/*
 * Fills the popup's picture block from its settings: the sprite found by name, its tint and pivot,
 * the sizes of icon and background, and the caption, which is handed to PopupText. A widget left
 * unassigned is skipped and the rest are still set.
 */
#include "ui/popup/PopupImage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "ui/format/Constants.h"
#include "ui/format/StringExtensions.h"
#include "ui/popup/UIAtlasController.h"

namespace cantoss {

PopupImage::Settings PopupImage::Settings::GetDefaultCoinsRewards(int32_t coins) {
  Settings s = Default();
  s.useBackground = true;
  s.spriteName = "cash_icon";
  s.imageWidth = 45;
  s.imageHeight = 65;
  // The icon takes 45 of these 250 units, and both are 65 high.
  s.imageBGWidth = 250;
  s.imageBGHeight = 65;
  s.textSetting.text = StringExtensions::FormatNumberOverTenMillion(coins);
  s.textSetting.fontSize = 36;
  s.textSetting.color = Constants::Colors::Greyed();
  s.useShine = false;
  return s;
}

int32_t PopupImage::Settings::GetHashCode() const {
  // The same ten fields the defaulted operator== compares. A new field is compared at once but has
  // to be added here by hand.
  int32_t h = useBackground ? 1 : 0;
  h = HashCombine(h, HashOf(imageWidth));
  h = HashCombine(h, HashOf(imageHeight));
  h = HashCombine(h, HashOf(imageBGWidth));
  h = HashCombine(h, HashOf(imageBGHeight));
  h = HashCombine(h, HashOf(spriteName));
  h = HashCombine(h, textSetting.GetHashCode());
  h = HashCombine(h, HashOf(imagePivot));
  h = HashCombine(h, HashOf(imageColor));
  return HashCombine(h, useShine ? 1 : 0);
}

void PopupImage::SetData(const Settings& imageSettings) const {
  if (ui::Image* img = image.get()) {
    ui::Sprite* sprite = UIAtlasController::Sprite(imageSettings.spriteName);
    img->sprite = Ref<ui::Sprite>(sprite);
    // Set both ways, so a block hidden by one popup comes back for the next that has a sprite.
    if (Transform* parent = img->transform().parent()) parent->gameObject().SetActive(sprite != nullptr);
    img->rectTransform().SetPivot(imageSettings.imagePivot);
    img->color = imageSettings.imageColor;
  }
  if (ui::LayoutElement* e = imageLayoutElement.get()) {
    e->preferredHeight = imageSettings.imageHeight;
    e->preferredWidth = imageSettings.imageWidth;
  }
  if (ui::LayoutElement* e = imageBGLayoutElement.get()) {
    // Without a background the outer element takes the icon's size and the BG sizes are ignored:
    // the default look gives 50 by 50 for both, the coin reward 250 by 65 around 45 by 65.
    e->preferredHeight = imageSettings.useBackground ? imageSettings.imageBGHeight : imageSettings.imageHeight;
    e->preferredWidth = imageSettings.useBackground ? imageSettings.imageBGWidth : imageSettings.imageWidth;
  }
  if (ui::Image* bg = background.get()) bg->SetEnabled(imageSettings.useBackground);
  text.SetData(imageSettings.textSetting);
}

CANTOSS_TYPE(PopupImage) {
  t.Field("image", &PopupImage::image);
  t.Field("background", &PopupImage::background);
  t.Field("imageLayoutElement", &PopupImage::imageLayoutElement);
  t.Field("imageBGLayoutElement", &PopupImage::imageBGLayoutElement);
  t.Field("text", &PopupImage::text);
}

}  // namespace cantoss
