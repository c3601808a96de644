/*
 * Waits for the controller's markers event and then opens the throw for the side chosen in the
 * asset. Awake finds the controller, entering the state subscribes the handler, and leaving it
 * unsubscribes.
 */
#include "match/flow/OnReachMarkersUnlockThrowAction.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/touch/FingerSelector.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> OnReachMarkersUnlockThrowActionSO::CreateAction() const {
  auto action = std::make_unique<OnReachMarkersUnlockThrowAction>();
  action->_target = Target;
  return action;
}

void OnReachMarkersUnlockThrowAction::Awake(fsm::StateMachine& machine) {
  _gameManager = TakeGameManager(machine, "OnReachMarkersUnlockThrowAction");
}

void OnReachMarkersUnlockThrowAction::OnStateEnter() {
  if (CanThrowGameManager* manager = _gameManager.get()) {
    manager->OnCharactersReachMarkers.AddListener(this, &OnReachMarkersUnlockThrowAction::OnCharactersReachMarkers);
  }
}

// Removes the same object and method pair that OnStateEnter added; otherwise the handler would
// still unlock throws after this state has ended.
void OnReachMarkersUnlockThrowAction::OnStateExit() {
  if (CanThrowGameManager* manager = _gameManager.get()) {
    manager->OnCharactersReachMarkers.RemoveListener(this, &OnReachMarkersUnlockThrowAction::OnCharactersReachMarkers);
  }
}

void OnReachMarkersUnlockThrowAction::OnCharactersReachMarkers() {
  CanThrowGameManager* manager = _gameManager.get();
  if (manager == nullptr) return;
  if (_target == CharacterTarget::Player) {
    // The selector may be unset, and then nothing is activated. Leaving the state does not switch
    // it off again; SetArrowSelectableByFingerActiveAction with Active false does that.
    if (touch::FingerSelector* selector = manager->SelectArrowByFinger.get()) selector->gameObject().SetActive(true);
  } else {
    manager->BeginEnemyPlayLogic();
  }
}

CANTOSS_TYPE(OnReachMarkersUnlockThrowActionSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("Target", &OnReachMarkersUnlockThrowActionSO::Target);
}

}  // namespace cantoss
