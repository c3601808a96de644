#pragma once
// Shows or hides the aiming arrow's objects (ArrowCanObjects). With whenToRun
// OnStateEnter the state is applied on entering the state and once more on leaving it;
// with OnStateExit or OnUpdate the action does nothing at all. An OnStateExit asset is
// deliberately not taken to act on leaving, as it would for the rest of the family: the
// authored graphs were made against this behaviour.
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class ArrowObjectsActiveSO final : public fsm::StateActionSO {
 public:
  bool state = false;
  fsm::Moment whenToRun = fsm::Moment::OnStateEnter;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class ArrowObjectsActive final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;

 private:
  friend class ArrowObjectsActiveSO;
  void Apply();

  Ref<CanThrowGameManager> _gameManager;
  bool _state = false;
  fsm::Moment _moment = fsm::Moment::OnStateEnter;
};

}  // namespace cantoss
