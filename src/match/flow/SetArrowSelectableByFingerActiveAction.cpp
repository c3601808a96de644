/*
 * Switches the controller's finger selector on or off when the state is entered. The asset's
 * Active value is copied into the action, and the selector is read from the controller at each
 * entry rather than kept from Awake.
 */
#include "match/flow/SetArrowSelectableByFingerActiveAction.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/touch/FingerSelector.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> SetArrowSelectableByFingerActiveActionSO::CreateAction() const {
  auto action = std::make_unique<SetArrowSelectableByFingerActiveAction>();
  action->_active = Active;
  return action;
}

void SetArrowSelectableByFingerActiveAction::Awake(fsm::StateMachine& machine) { _gameManager = TakeGameManager(machine, "SetArrowSelectableByFingerActiveAction"); }

void SetArrowSelectableByFingerActiveAction::OnStateEnter() {
  CanThrowGameManager* manager = _gameManager.get();
  if (manager == nullptr) return;
  // An unset selector is skipped. The switch stays as set after the state is left, since this
  // action has no exit hook.
  if (touch::FingerSelector* selector = manager->SelectArrowByFinger.get()) selector->gameObject().SetActive(_active);
}

CANTOSS_TYPE(SetArrowSelectableByFingerActiveActionSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("Active", &SetArrowSelectableByFingerActiveActionSO::Active);
}

}  // namespace cantoss
