#pragma once
// Holds once after play has ended (the controller's onGameplayComplete). A latch: see
// OutcomeEventCondition.h.
#include <memory>

#include "match/flow/OutcomeEventCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

class OnGameplayCompleteConditionSO final : public fsm::StateConditionSO {
 protected:
  std::unique_ptr<fsm::StateCondition> CreateCondition() const override;
};

class OnGameplayCompleteCondition final : public OutcomeEventCondition {
 protected:
  Event<>& OutcomeEvent(CanThrowGameManager& manager) const override;
  const char* BlockName() const override { return "OnGameplayCompleteCondition"; }
};

}  // namespace cantoss
