/*
 * Registers the condition's fields and comparison names for scene data; the test itself is in the
 * header.
 */
#include "platform/script/conditions/ConditionVariable.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

CANTOSS_TYPE(ConditionVariable) {
  t.Base<Condition>();
  t.FullName("cantoss.script.ConditionVariable");
  // These names and numbers match the ones ActionWaitUntilVariable registers for the same enum, so
  // the two must change together.
  t.Enum<VariableComparison>({{"Equal", 0}, {"NotEqual", 1}, {"Less", 2}, {"LessOrEqual", 3}, {"Greater", 4},
                              {"GreaterOrEqual", 5}});
  t.Field("variable", &ConditionVariable::variable);
  t.Field("comparison", &ConditionVariable::comparison);
  t.Field("value", &ConditionVariable::value);
}

}  // namespace cantoss::script
