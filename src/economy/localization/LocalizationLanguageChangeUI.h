#pragma once
// LocalizationLanguageChangeUI: the language button. Shows the player's language by its
// name and, pressed (SetNextLanguage, wired to the button), moves to the next listed one.
#include "economy/localization/LocalizationTagId.h"
#include "platform/engine/Component.h"

namespace cantoss::ui {
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class LocalizationLanguageChangeUI : public Component {
 public:
  // Empty: the first TextLabel among its children, found when created.
  Ref<ui::TextLabel> currentLanguageText;
  LocalizationLanguage currentLanguage;

  void SetNextLanguage();

 public:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowName();
};

}  // namespace cantoss
