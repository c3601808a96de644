#pragma once
// LocalizedElementFormat: a LocalizedElement whose text is a format; {0} becomes the current
// value of a visual-scripting variable ("LEVEL {0}" with the global "level"). The label is
// formatted again only when the language changes, not when the variable does.
#include "economy/localization/LocalizedElement.h"
#include "platform/script/VariableReference.h"

namespace cantoss {

class LocalizedElementFormat : public LocalizedElement {
 public:
  script::VariableReference _targetVariableValue;

  void SetText(const std::string& text) override;
};

}  // namespace cantoss
