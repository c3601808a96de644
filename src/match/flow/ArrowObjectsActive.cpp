#include "match/flow/ArrowObjectsActive.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/FieldCodec.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> ArrowObjectsActiveSO::CreateAction() const {
  auto action = std::make_unique<ArrowObjectsActive>();
  action->_state = state;
  action->_moment = whenToRun;
  return action;
}

void ArrowObjectsActive::Awake(fsm::StateMachine& machine) { _gameManager = TakeGameManager(machine, "ArrowObjectsActive"); }

void ArrowObjectsActive::OnStateEnter() {
  if (_moment == fsm::Moment::OnStateEnter) Apply();
}

// The same test as on entry, on purpose (see the header).
void ArrowObjectsActive::OnStateExit() {
  if (_moment == fsm::Moment::OnStateEnter) Apply();
}

void ArrowObjectsActive::Apply() {
  if (CanThrowGameManager* manager = _gameManager.get()) manager->SetTouchArrowActive(_state);
}

CANTOSS_TYPE(ArrowObjectsActiveSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("state", &ArrowObjectsActiveSO::state);
  t.Field("whenToRun", &ArrowObjectsActiveSO::whenToRun);
}

}  // namespace cantoss
