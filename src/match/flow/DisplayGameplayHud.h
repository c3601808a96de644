/*
 * Pairs an asset type, which holds the authored HUD choice, with the action it creates, which
 * keeps its own copy beside a reference to the match controller.
 */
#pragma once
// Shows one side's HUD, or both, on entering its state.
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class DisplayGameplayHudSO final : public fsm::StateActionSO {
 public:
  GameHudToShow hudToShow = GameHudToShow::PlayerHud;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class DisplayGameplayHud final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;

 private:
  // Lets CreateAction fill the private _hudToShow before it hands the action over.
  friend class DisplayGameplayHudSO;

  Ref<CanThrowGameManager> _gameManager;
  GameHudToShow _hudToShow = GameHudToShow::PlayerHud;
};

}  // namespace cantoss
