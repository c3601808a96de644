#pragma once
// State-graph blocks made for the tests, registered the way game code registers its own.
// They note their hooks in a journal as "<label>.<hook>".
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/fsm/StateActionSO.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss::fsm::testing {

std::vector<std::string>& Journal();
std::vector<std::string> TakeJournal();
// Flags the FlagCondition blocks read, by name.
std::map<std::string, bool>& Flags();
// The event the latching conditions catch (as the match's outcome conditions do).
Event<>& Outcome();

// Notes awake (with the machine's object), enter, update and exit.
class RecordActionSO final : public StateActionSO {
 public:
  std::string label = "?";
  bool noteUpdates = true;

 protected:
  std::unique_ptr<StateAction> CreateAction() const override;
};

// Holds while Flags()[flag] is set; notes its enter and exit hooks and counts Statement().
class FlagConditionSO final : public StateConditionSO {
 public:
  std::string flag;

 protected:
  std::unique_ptr<StateCondition> CreateCondition() const override;
};

// Catches Outcome() once from the moment it is built; true for one evaluation afterwards.
class LatchConditionSO final : public StateConditionSO {
 protected:
  std::unique_ptr<StateCondition> CreateCondition() const override;
};

int StatementCount(const std::string& flag);

}  // namespace cantoss::fsm::testing
