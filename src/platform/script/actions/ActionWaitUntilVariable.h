#pragma once
// ActionWaitUntilVariable: holds the list until a variable compares to a value as asked
// (tested at once, then once per frame in the routine phase). A variable that already
// matches lets the list go on at once.
#include "platform/script/Action.h"
#include "platform/script/VariableReference.h"

namespace cantoss::script {

class ActionWaitUntilVariable final : public Action {
 public:
  VariableReference variable;
  VariableComparison comparison = VariableComparison::Equal;
  VariableValue value;

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  Routine Execute(Ref<GameObject> target, ActionSequence actions, int index) override;
  std::string Validate(int index, int count) const override;

 private:
  bool Holds(GameObject* target) const { return Compare(variable.Get(target), comparison, value); }
};

}  // namespace cantoss::script
