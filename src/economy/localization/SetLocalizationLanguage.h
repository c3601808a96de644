#pragma once
// SetLocalizationLanguage: an editor hook that says which language it was asked for. It
// logs and changes nothing; the language button is LocalizationLanguageChangeUI.
#include <cstdint>

#include "platform/engine/Component.h"

namespace cantoss {

class SetLocalizationLanguage : public Component {
 public:
  void SetLanguage(int32_t language);
};

}  // namespace cantoss
