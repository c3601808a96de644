#pragma once
// Holds once after the match is won (the controller's onGameCompleteWon). A latch: see
// OutcomeEventCondition.h.
#include <memory>

#include "match/flow/OutcomeEventCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

class OnGameWonConditionSO final : public fsm::StateConditionSO {
 protected:
  std::unique_ptr<fsm::StateCondition> CreateCondition() const override;
};

class OnGameWonCondition final : public OutcomeEventCondition {
 protected:
  Event<>& OutcomeEvent(CanThrowGameManager& manager) const override;
  const char* BlockName() const override { return "OnGameWonCondition"; }
};

}  // namespace cantoss
