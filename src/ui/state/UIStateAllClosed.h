#pragma once
// UIStateAllClosed: nothing holds the screen. Entering it tells the event bus
// ("OnAllUIClosed"), which is the popup window's cue to show the next popup it holds;
// the listeners run inside the state change and already see this state as current.
#include "ui/state/UIStateBase.h"

namespace cantoss {

class UIStateAllClosed final : public UIStateBase {
 public:
  void Enter() override;
  void BuildTransitions() override;
};

}  // namespace cantoss
