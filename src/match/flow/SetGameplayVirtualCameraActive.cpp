/*
 * Switches the match camera on state entry by asking the controller for one of two views. The side
 * is copied from the asset at creation, and the controller is found once in Awake.
 */
#include "match/flow/SetGameplayVirtualCameraActive.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> SetGameplayVirtualCameraActiveSO::CreateAction() const {
  auto action = std::make_unique<SetGameplayVirtualCameraActive>();
  action->_target = target;
  return action;
}

void SetGameplayVirtualCameraActive::Awake(fsm::StateMachine& machine) { _gameManager = TakeGameManager(machine, "SetGameplayVirtualCameraActive"); }

void SetGameplayVirtualCameraActive::OnStateEnter() {
  CanThrowGameManager* manager = _gameManager.get();
  if (manager == nullptr) return;
  // Only Player (0) gets the gameplay camera; Enemy (1), like other values, falls to the waiting
  // camera.
  if (_target == CharacterTarget::Player) {
    manager->DisplayGameplayCamera();
  } else {
    manager->DisplayWaitingCamera();
  }
}

CANTOSS_TYPE(SetGameplayVirtualCameraActiveSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("target", &SetGameplayVirtualCameraActiveSO::target);
}

}  // namespace cantoss
