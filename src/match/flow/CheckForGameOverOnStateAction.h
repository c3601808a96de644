#pragma once
// Runs the end test of one side on entering or on leaving its state (a check state after
// each turn). The test's answer is not used here: the controller raises
// onGameplayComplete or sets ShouldTransitionToNextTurn itself, and the check state's
// transitions read those. An asset set to OnUpdate never runs a test.
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class CheckForGameOverOnStateActionSO final : public fsm::StateActionSO {
 public:
  fsm::Moment Moment = fsm::Moment::OnStateEnter;
  CharacterTarget Target = CharacterTarget::Player;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class CheckForGameOverOnStateAction final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;

 private:
  friend class CheckForGameOverOnStateActionSO;
  void Check();

  Ref<CanThrowGameManager> _gameManager;
  CharacterTarget _target = CharacterTarget::Player;
  fsm::Moment _moment = fsm::Moment::OnStateEnter;
};

}  // namespace cantoss
