#pragma once
// The run-time half of the blocks that pass their asset's bool to one switch of the match
// controller (ArrowObjectsActiveSO, TouchRewardActiveSO). With the moment OnStateEnter the
// switch is set on entering the state and once more on leaving it; with OnStateExit or
// OnUpdate the action does nothing at all. An OnStateExit asset is deliberately not taken
// to act on leaving, as it would for the rest of the family: the authored graphs were made
// against this behaviour.
#include "match/controller/CanThrowGameManager.h"
#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"

namespace cantoss {

template <void (CanThrowGameManager::*Switch)(bool)>
class ControllerSwitchAction final : public fsm::StateAction {
 public:
  // blockName names the block in the log when the machine has no controller.
  ControllerSwitchAction(const char* blockName, bool state, fsm::Moment moment)
      : _blockName(blockName), _state(state), _moment(moment) {}

  void Awake(fsm::StateMachine& machine) override { _gameManager = TakeGameManager(machine, _blockName); }
  void OnStateEnter() override {
    if (_moment == fsm::Moment::OnStateEnter) Apply();
  }
  // The same test as on entry, on purpose (see the top of this file).
  void OnStateExit() override {
    if (_moment == fsm::Moment::OnStateEnter) Apply();
  }

 private:
  void Apply() {
    if (CanThrowGameManager* manager = _gameManager.get()) (manager->*Switch)(_state);
  }

  const char* _blockName;
  Ref<CanThrowGameManager> _gameManager;
  bool _state;
  fsm::Moment _moment;
};

}  // namespace cantoss
