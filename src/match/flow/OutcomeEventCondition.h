#pragma once
// The latch behind the match's four outcome conditions (play complete, won, lost, tied):
// from the moment its machine is built, before any state runs, it listens to one event
// of the controller. The first time the event comes it is caught and the latch stops
// listening, so each condition catches its event at most once per machine. Statement()
// answers whether the event was caught and clears the catch: true for exactly one
// evaluation, whichever state was active when the event came.
#include "match/flow/FlowTypes.h"
#include "platform/engine/Event.h"
#include "platform/fsm/StateCondition.h"

namespace cantoss {

class OutcomeEventCondition : public fsm::StateCondition {
 public:
  void Awake(fsm::StateMachine& machine) override;
  bool Statement() override;

  void OnTriggered();

 protected:
  // The controller's event this condition catches.
  virtual Event<>& OutcomeEvent(CanThrowGameManager& manager) const = 0;
  virtual const char* BlockName() const = 0;

 private:
  Ref<CanThrowGameManager> _gameManager;
  bool _onTriggered = false;
};

}  // namespace cantoss
