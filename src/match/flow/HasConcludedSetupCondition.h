#pragma once
// Holds once the level's slots are filled (the setup state leaves on it).
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

class HasConcludedSetupConditionSO final : public fsm::StateConditionSO {
 protected:
  std::unique_ptr<fsm::StateCondition> CreateCondition() const override;
};

class HasConcludedSetupCondition final : public fsm::StateCondition {
 public:
  void Awake(fsm::StateMachine& machine) override;
  bool Statement() override;

 private:
  Ref<CanThrowGameManager> _gameManager;
};

}  // namespace cantoss
