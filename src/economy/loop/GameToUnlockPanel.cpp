/*
 * Shows the next game to unlock by reading global variables that MiniGamesData fills in. Start has
 * the data choose the goal and measure the progress, then Refresh copies the variables to
 * whichever labels and images are set. Refresh computes nothing about the goal itself, so a later
 * change of the variables shows only after another call to it.
 */
#include "economy/loop/GameToUnlockPanel.h"

#include <cmath>

#include "economy/localization/LocalizedElement.h"
#include "economy/loop/MiniGamesData.h"
#include "platform/engine/Registration.h"
#include "platform/script/ScriptCodecs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

// 0.5 gives "50%" and 0.999 gives "99%", as the floor drops the rest.
std::string UnlockPercentText(float fraction) {
  if (!(fraction > 0.0f)) fraction = 0.0f;  // NaN too
  if (fraction > 1.0f) fraction = 1.0f;
  // A hair under a whole percent from float arithmetic (0.29 * 100) still reads as it.
  const int percent = static_cast<int>(std::floor(fraction * 100.0f + 1e-3f));
  return std::to_string(percent) + "%";
}

void GameToUnlockPanel::Start() {
  if (MiniGamesData* data = MiniGamesData::Instance()) {
    // The goal must be chosen first, since the percent is measured towards it.
    data->SetGameToUnlock();
    data->UpdateCurrentGameUnlockPercent();
  }
  Refresh();
}

void GameToUnlockPanel::Refresh() {
  const bool all = allUnlockedVariable.Get(nullptr).AsBool();
  const float fraction = percentVariable.Get(nullptr).AsFloat();
  if (ui::TextLabel* label = nameLabel.get()) {
    // The game's name and the all-unlocked text are tags: with a LocalizedElement on the
    // label the name follows a language change like every other label.
    const std::string tag = all ? allUnlockedText : nameVariable.Get(nullptr).AsString();
    if (auto* element = label->GetComponent<LocalizedElement>()) {
      element->SetKey(tag);
    } else {
      // Without a LocalizedElement the tag is looked up once, and the label keeps that text until
      // the next Refresh.
      label->SetText(LocalizationTagId{tag}.LocalizedText());
    }
  }
  if (ui::Image* image = picture.get()) {
    // The cast gives null for an empty variable and for an object that is not a sprite. The
    // picture's object is then hidden instead of showing an empty image.
    auto* sprite = dynamic_cast<ui::Sprite*>(spriteVariable.Get(nullptr).AsObject());
    image->sprite = Ref<ui::Sprite>(sprite);
    image->gameObject().SetActive(sprite != nullptr);
  }
  // fmax returns the other operand for NaN, so the bar is empty just where the percent label reads
  // 0%.
  if (ui::Image* bar = progressBar.get()) bar->fillAmount = std::fmin(std::fmax(fraction, 0.0f), 1.0f);
  if (ui::TextLabel* label = percentLabel.get()) label->SetText(UnlockPercentText(fraction));
}

CANTOSS_TYPE(GameToUnlockPanel) {
  t.Base<Component>();
  t.Field("nameLabel", &GameToUnlockPanel::nameLabel);
  t.Field("picture", &GameToUnlockPanel::picture);
  t.Field("progressBar", &GameToUnlockPanel::progressBar);
  t.Field("percentLabel", &GameToUnlockPanel::percentLabel);
  t.Field("allUnlockedText", &GameToUnlockPanel::allUnlockedText);
  t.Field("nameVariable", &GameToUnlockPanel::nameVariable);
  t.Field("spriteVariable", &GameToUnlockPanel::spriteVariable);
  t.Field("percentVariable", &GameToUnlockPanel::percentVariable);
  t.Field("allUnlockedVariable", &GameToUnlockPanel::allUnlockedVariable);
}

}  // namespace cantoss
