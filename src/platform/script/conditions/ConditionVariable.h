#pragma once
// ConditionVariable: holds when a variable compares to a value as asked (numbers as
// floats; other values only Equal / NotEqual).
//
//   {"type": "ConditionVariable", "variable": "level", "comparison": "GreaterOrEqual", "value": 3}
#include "platform/script/Condition.h"
#include "platform/script/VariableReference.h"

namespace cantoss::script {

class ConditionVariable final : public Condition {
 public:
  VariableReference variable;
  VariableComparison comparison = VariableComparison::Equal;
  VariableValue value;

  bool Check(GameObject* target) override { return Compare(variable.Get(target), comparison, value); }
  std::string Validate() const override { return variable.empty() ? "variable: no variable named" : ""; }
};

}  // namespace cantoss::script
