#include "match/flow/TouchRewardActive.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/FieldCodec.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> TouchRewardActiveSO::CreateAction() const {
  auto action = std::make_unique<TouchRewardActive>();
  action->_state = state;
  action->_moment = whenToRun;
  return action;
}

void TouchRewardActive::Awake(fsm::StateMachine& machine) { _gameManager = TakeGameManager(machine, "TouchRewardActive"); }

void TouchRewardActive::OnStateEnter() {
  if (_moment == fsm::Moment::OnStateEnter) Apply();
}

// The same test as on entry, on purpose (see the header).
void TouchRewardActive::OnStateExit() {
  if (_moment == fsm::Moment::OnStateEnter) Apply();
}

void TouchRewardActive::Apply() {
  if (CanThrowGameManager* manager = _gameManager.get()) manager->SetRewardPlacementActive(_state);
}

CANTOSS_TYPE(TouchRewardActiveSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("state", &TouchRewardActiveSO::state);
  t.Field("whenToRun", &TouchRewardActiveSO::whenToRun);
}

}  // namespace cantoss
