#pragma once
// UIStatePopUpOpen: a popup holds the screen until it has finished closing.
#include "ui/state/UIStateBase.h"

namespace cantoss {

class UIStatePopUpOpen final : public UIStateBase {
 public:
  void BuildTransitions() override;
};

}  // namespace cantoss
