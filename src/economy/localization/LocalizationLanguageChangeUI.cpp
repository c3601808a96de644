/*
 * Takes the manager's language on enable, then steps its own copy of the id through the listed
 * languages with each press. The label is rewritten after both; without a manager a press does
 * nothing.
 */
#include "economy/localization/LocalizationLanguageChangeUI.h"

#include "economy/localization/LocalizationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

void LocalizationLanguageChangeUI::Awake() {
  if (!currentLanguageText) currentLanguageText = Ref<ui::TextLabel>(gameObject().GetComponentInChildren<ui::TextLabel>(true));
}

void LocalizationLanguageChangeUI::OnEnable() {
  // Read again on every enable, since the language may have changed while this was disabled.
  // Without a manager the id stays as it was and its name is still shown.
  if (LocalizationManager* manager = LocalizationManager::Instance()) currentLanguage.id = manager->LocalizationLanguage();
  ShowName();
}

void LocalizationLanguageChangeUI::SetNextLanguage() {
  LocalizationManager* manager = LocalizationManager::Instance();
  if (manager == nullptr) return;
  currentLanguage.id = manager->GetNextLanguage(currentLanguage.id);
  currentLanguage.Set();
  ShowName();
}

void LocalizationLanguageChangeUI::ShowName() {
  if (ui::TextLabel* label = currentLanguageText.get()) label->SetText(currentLanguage.Name());
}

CANTOSS_TYPE(LocalizationLanguageChangeUI) {
  t.Base<Component>();
  t.Field("currentLanguageText", &LocalizationLanguageChangeUI::currentLanguageText);
  t.Method("SetNextLanguage", &LocalizationLanguageChangeUI::SetNextLanguage);
}

}  // namespace cantoss
