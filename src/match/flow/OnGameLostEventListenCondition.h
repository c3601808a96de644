#pragma once
// Holds once after the match is lost (the controller's onGameOverLost). A latch: see
// OutcomeEventCondition.h.
#include <memory>

#include "match/flow/OutcomeEventCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

class OnGameLostEventListenConditionSO final : public fsm::StateConditionSO {
 protected:
  std::unique_ptr<fsm::StateCondition> CreateCondition() const override;
};

class OnGameLostEventListenCondition final : public OutcomeEventCondition {
 protected:
  Event<>& OutcomeEvent(CanThrowGameManager& manager) const override;
  const char* BlockName() const override { return "OnGameLostEventListenCondition"; }
};

}  // namespace cantoss
