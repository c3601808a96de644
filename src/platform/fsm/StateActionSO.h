#pragma once
// StateActionSO: the data asset of a state action; a state graph lists these per state.
// A game action derives from it, registers its settings (CANTOSS_TYPE with
// t.Base<fsm::StateActionSO>()) and makes its runtime object in CreateAction, copying the
// settings it needs:
//
//   std::unique_ptr<fsm::StateAction> CheckForGameOverOnStateActionSO::CreateAction() const {
//     auto action = std::make_unique<CheckForGameOverOnStateAction>();
//     action->_moment = Moment;
//     return action;
//   }
#include <memory>

#include "platform/engine/Resources.h"
#include "platform/fsm/StateAction.h"

namespace cantoss::fsm {

class StateActionSO : public DataAsset {
 public:
  // A new runtime object for machine: CreateAction, with this asset as its OriginSO, then
  // its Awake(machine). nullptr when CreateAction makes none.
  std::unique_ptr<StateAction> GetAction(StateMachine& machine) const;

 protected:
  virtual std::unique_ptr<StateAction> CreateAction() const = 0;
};

}  // namespace cantoss::fsm
