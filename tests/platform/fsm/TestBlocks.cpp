/*
 * Makes the runtime side of the test blocks and the shared state through which tests steer and
 * observe them. A block asset read from a graph creates a runtime object, which notes its hooks in
 * the journal, answers from the flags or waits for the outcome event. All of that state is static
 * and shared by every machine in the process, so a test must clear what an earlier one left before
 * it builds a machine.
 */
#include "TestBlocks.h"

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/fsm/StateMachine.h"

namespace cantoss::fsm::testing {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The swap hands over the lines and empties the journal in one go, so each call returns just what
// was noted since the last.
std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  out.swap(Journal());
  return out;
}

std::map<std::string, bool>& Flags() {
  static std::map<std::string, bool> flags;
  return flags;
}

Event<>& Outcome() {
  static Event<> event;
  return event;
}

namespace {

// Nothing here resets the counts, so a test that checks one needs a flag name that no earlier test
// has asked about.
std::map<std::string, int>& Statements() {
  static std::map<std::string, int> counts;
  return counts;
}

class RecordAction final : public StateAction {
 public:
  std::string label;
  bool noteUpdates = true;
  void Awake(StateMachine& machine) override { Journal().push_back(label + ".awake on " + machine.gameObject().name()); }
  void OnStateEnter() override { Journal().push_back(label + ".enter"); }
  void OnUpdate() override {
    if (noteUpdates) Journal().push_back(label + ".update");
  }
  void OnStateExit() override { Journal().push_back(label + ".exit"); }
};

class FlagCondition final : public StateCondition {
 public:
  std::string flag;
  bool Statement() override {
    ++Statements()[flag];
    // A flag that was never set is added as false by the look-up, so tests need to set only the
    // true ones.
    return Flags()[flag];
  }
  void OnStateEnter() override { Journal().push_back(flag + "?.enter"); }
  void OnStateExit() override { Journal().push_back(flag + "?.exit"); }
};

class LatchCondition final : public StateCondition {
 public:
  // Listens from the moment the machine is built, not from when its state is entered, so an event
  // that comes during another state is caught too.
  void Awake(StateMachine&) override { Outcome().AddListener(this, &LatchCondition::OnOutcome); }
  void OnOutcome() {
    _triggered = true;
    // Leaves the event after the first call, so later outcomes do not set the latch again.
    Outcome().RemoveListener(this, &LatchCondition::OnOutcome);
  }
  bool Statement() override {
    // Reading uses the latch up: after one event the first call gives true and the next false.
    const bool was = _triggered;
    _triggered = false;
    return was;
  }

 private:
  bool _triggered = false;
};

}  // namespace

int StatementCount(const std::string& flag) { return Statements()[flag]; }

std::unique_ptr<StateAction> RecordActionSO::CreateAction() const {
  auto a = std::make_unique<RecordAction>();
  // The settings are copied, so a later change to the asset does not reach objects already made.
  a->label = label;
  a->noteUpdates = noteUpdates;
  return a;
}

std::unique_ptr<StateCondition> FlagConditionSO::CreateCondition() const {
  auto c = std::make_unique<FlagCondition>();
  c->flag = flag;
  return c;
}

std::unique_ptr<StateCondition> LatchConditionSO::CreateCondition() const { return std::make_unique<LatchCondition>(); }

// These strings are the keys a graph's JSON uses for the block's settings.
CANTOSS_TYPE(RecordActionSO) {
  t.Base<StateActionSO>();
  t.Field("label", &RecordActionSO::label);
  t.Field("noteUpdates", &RecordActionSO::noteUpdates);
}

CANTOSS_TYPE(FlagConditionSO) {
  t.Base<StateConditionSO>();
  t.Field("flag", &FlagConditionSO::flag);
}

CANTOSS_TYPE(LatchConditionSO) { t.Base<StateConditionSO>(); }

}  // namespace cantoss::fsm::testing
