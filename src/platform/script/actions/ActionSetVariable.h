#pragma once
// ActionSetVariable: writes a value into a variable: `value`, or the value of `source`
// when that names a variable. With operation Add the value is added to the variable's
// number instead (both read as floats; a whole-number variable takes the rounded sum).
#include "platform/script/Action.h"
#include "platform/script/VariableReference.h"

namespace cantoss::script {

class ActionSetVariable final : public Action {
 public:
  enum class Operation { Set = 0, Add = 1 };

  VariableReference variable;
  VariableValue value;
  VariableReference source;
  Operation operation = Operation::Set;

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  std::string Validate(int index, int count) const override;
};

}  // namespace cantoss::script
