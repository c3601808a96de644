/*
 * Logs the number it is given, then the language's name if SystemLanguageCustom has one; an
 * unknown number gets only the first line, and no language is switched.
 */
#include "economy/localization/SetLocalizationLanguage.h"

#include <string>

#include "economy/localization/SystemLanguageCustom.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"

namespace cantoss {

void SetLocalizationLanguage::SetLanguage(int32_t language) {
  Debug::Log("Trying to set language " + std::to_string(language));
  if (auto name = SystemLanguageCustomName(language)) Debug::Log("Setting language to " + std::string(*name));
}

CANTOSS_TYPE(SetLocalizationLanguage) {
  t.Base<Component>();
  t.Method("SetLanguage", &SetLocalizationLanguage::SetLanguage);
}

}  // namespace cantoss
