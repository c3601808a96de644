/*
 * Holds a list until a comparison is true. InstantExecute tests it once and, when it fails,
 * Execute repeats the same test through Holds until it passes.
 */
#include "platform/script/actions/ActionWaitUntilVariable.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionWaitUntilVariable::InstantExecute(GameObject* target, const ActionSequence&, int) { return Holds(target); }

Routine ActionWaitUntilVariable::Execute(Ref<GameObject> target, ActionSequence, int) {
  // The wait may outlast this action, so the lambda holds a reference and ends the wait once the
  // action is gone, instead of using a dangling this.
  Ref<ActionWaitUntilVariable> self(this);
  co_await WaitUntil([self, target] { return !self || self->Holds(target.get()); });
}

std::string ActionWaitUntilVariable::Validate(int, int) const {
  return variable.empty() ? "variable: no variable named" : "";
}

CANTOSS_TYPE(ActionWaitUntilVariable) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionWaitUntilVariable");
  t.Enum<VariableComparison>({{"Equal", 0}, {"NotEqual", 1}, {"Less", 2}, {"LessOrEqual", 3}, {"Greater", 4},
                              {"GreaterOrEqual", 5}});
  t.Field("variable", &ActionWaitUntilVariable::variable);
  t.Field("comparison", &ActionWaitUntilVariable::comparison);
  t.Field("value", &ActionWaitUntilVariable::value);
}

}  // namespace cantoss::script
