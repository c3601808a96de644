#pragma once
// Holds while the controller's ShouldTransitionToNextTurn is set (the can has been reset,
// or an end test found that play goes on). Leaving a state that tests it clears the flag,
// so a flag raised in one state does not carry into the next unless it is raised again
// after the exit (the check states' end tests do that on entry).
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

class ShouldGoToNextTurnConditionSO final : public fsm::StateConditionSO {
 protected:
  std::unique_ptr<fsm::StateCondition> CreateCondition() const override;
};

class ShouldGoToNextTurnCondition final : public fsm::StateCondition {
 public:
  void Awake(fsm::StateMachine& machine) override;
  bool Statement() override;
  void OnStateExit() override;

 private:
  Ref<CanThrowGameManager> _gameManager;
};

}  // namespace cantoss
