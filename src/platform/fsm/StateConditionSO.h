#pragma once
// StateConditionSO: the data asset of a transition condition. A game condition derives from
// it, registers its settings (t.Base<fsm::StateConditionSO>()) and makes its runtime
// object in CreateCondition.
#include <memory>

#include "platform/engine/Resources.h"
#include "platform/fsm/StateCondition.h"

namespace cantoss::fsm {

class StateConditionSO : public DataAsset {
 public:
  // A new runtime object for machine, with this asset as its origin, after its Awake.
  std::unique_ptr<StateCondition> GetCondition(StateMachine& machine) const;

 protected:
  virtual std::unique_ptr<StateCondition> CreateCondition() const = 0;
};

}  // namespace cantoss::fsm
