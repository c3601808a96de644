#pragma once
// Holds once after the match is tied (the controller's onGameTied). A latch: see
// OutcomeEventCondition.h.
#include <memory>

#include "match/flow/OutcomeEventCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

class OnGameTiedEventListenConditionSO final : public fsm::StateConditionSO {
 protected:
  std::unique_ptr<fsm::StateCondition> CreateCondition() const override;
};

class OnGameTiedEventListenCondition final : public OutcomeEventCondition {
 protected:
  Event<>& OutcomeEvent(CanThrowGameManager& manager) const override;
  const char* BlockName() const override { return "OnGameTiedEventListenCondition"; }
};

}  // namespace cantoss
