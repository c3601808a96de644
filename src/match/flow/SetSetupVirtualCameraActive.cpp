/*
 * Asks the match controller for its setup camera each time the state is entered. The asset has no
 * settings, so it creates a plain action, and Awake supplies the one thing it needs.
 */
#include "match/flow/SetSetupVirtualCameraActive.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> SetSetupVirtualCameraActiveSO::CreateAction() const {
  return std::make_unique<SetSetupVirtualCameraActive>();
}

void SetSetupVirtualCameraActive::Awake(fsm::StateMachine& machine) {
  _gameManager = TakeGameManager(machine, "SetSetupVirtualCameraActive");
}

void SetSetupVirtualCameraActive::OnStateEnter() {
  if (CanThrowGameManager* manager = _gameManager.get()) manager->DisplaySetupCamera();
}

CANTOSS_TYPE(SetSetupVirtualCameraActiveSO) { t.Base<fsm::StateActionSO>(); }

}  // namespace cantoss
