/*
 * Writes a variable in one step: the value is picked first, then turned into a sum for Add, then
 * stored, with variable and source both resolved for the list's target.
 */
#include "platform/script/actions/ActionSetVariable.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionSetVariable::InstantExecute(GameObject* target, const ActionSequence&, int) {
  VariableValue v = source.empty() ? value : source.Get(target);
  // Adding 2 to a variable that reads 3 stores 5; a negative value subtracts.
  if (operation == Operation::Add) v = VariableValue(variable.Get(target).AsFloat() + v.AsFloat());
  variable.Set(v, target);
  return true;
}

std::string ActionSetVariable::Validate(int, int) const {
  return variable.empty() ? "variable: no variable named" : "";
}

CANTOSS_TYPE(ActionSetVariable) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionSetVariable");
  t.Enum<ActionSetVariable::Operation>({{"Set", 0}, {"Add", 1}});
  t.Field("variable", &ActionSetVariable::variable);
  t.Field("value", &ActionSetVariable::value);
  t.Field("source", &ActionSetVariable::source);
  t.Field("operation", &ActionSetVariable::operation);
}

}  // namespace cantoss::script
