/*
 * Turns an authored HUD choice into one call on the match controller each time the state is
 * entered. The asset copies its choice into a new action, Awake looks the controller up once, and
 * OnStateEnter picks the call from the copied choice.
 */
#include "match/flow/DisplayGameplayHud.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> DisplayGameplayHudSO::CreateAction() const {
  auto action = std::make_unique<DisplayGameplayHud>();
  action->_hudToShow = hudToShow;
  return action;
}

void DisplayGameplayHud::Awake(fsm::StateMachine& machine) { _gameManager = TakeGameManager(machine, "DisplayGameplayHud"); }

void DisplayGameplayHud::OnStateEnter() {
  CanThrowGameManager* manager = _gameManager.get();
  if (manager == nullptr) return;
  // There is no default: a value outside 0 to 2 matches no case and leaves the HUDs as they are.
  switch (_hudToShow) {
    case GameHudToShow::PlayerHud:
      manager->DisplayPlayerHud();
      break;
    case GameHudToShow::EnemyHud:
      manager->DisplayEnemyHud();
      break;
    case GameHudToShow::Both:
      manager->DisplayBothHuds();
      break;
  }
}

CANTOSS_TYPE(DisplayGameplayHudSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("hudToShow", &DisplayGameplayHudSO::hudToShow);
}

}  // namespace cantoss
