/*
 * Fills the variable's current value into the localized text on its way from UpdateLanguage to the
 * labels, by overriding the SetText step of the base class.
 */
#include "economy/localization/LocalizedElementFormat.h"

#include "platform/engine/Registration.h"
#include "platform/script/ScriptCodecs.h"
#include "services/DebugLog.h"

namespace cantoss {

void LocalizedElementFormat::SetText(const std::string& text) {
  WriteLabels(FormatComposite(text, {_targetVariableValue.ToString(&gameObject())}));
}

CANTOSS_TYPE(LocalizedElementFormat) {
  t.Base<LocalizedElement>();
  t.Field("_targetVariableValue", &LocalizedElementFormat::_targetVariableValue);
}

}  // namespace cantoss
