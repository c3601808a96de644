#pragma once
// UIStateBase: the base of the UI machine's states; every step does nothing unless a state
// says otherwise. Registered, so its state assets write their identifier by name:
//   {"type": "UIStateAllClosed", "m_StateID": "ALLCLOSED"}
#include "ui/state/State.h"
#include "ui/state/UIStateId.h"

namespace cantoss {

class UIStateManager;

class UIStateBase : public State<UIStateManager, UIStateId, UIStateTransition> {
 public:
  void Enter() override {}
  void UpdateFrame() override {}
  void UpdatePhysics() override {}
  void Exit() override {}
  void BuildTransitions() override {}
};

}  // namespace cantoss
