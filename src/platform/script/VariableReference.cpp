/*
 * Turns a scope and a name into calls on VariablesManager. A global is looked up by name alone; a
 * local first has its object setting resolved against the invoker, afresh on each call, so one
 * reference can serve several targets. An empty name returns before the manager is asked, so an
 * unset reference logs nothing.
 */
#include "platform/script/VariableReference.h"

#include "platform/engine/Log.h"
#include "platform/script/VariablesManager.h"

namespace cantoss::script {

VariableReference VariableReference::Global(std::string name) {
  VariableReference r;
  r.scope = Scope::Global;
  r.name = std::move(name);
  return r;
}

VariableReference VariableReference::Local(std::string name) {
  VariableReference r;
  r.scope = Scope::Local;
  r.name = std::move(name);
  return r;
}

VariableValue VariableReference::Get(GameObject* invoker) const {
  if (name.empty()) return {};
  if (scope == Scope::Global) return VariablesManager::GetGlobal(name);
  return VariablesManager::GetLocal(object.Get(invoker), name, inChildren);
}

bool VariableReference::Set(const VariableValue& value, GameObject* invoker) const {
  if (name.empty()) return false;
  if (scope == Scope::Global) return VariablesManager::SetGlobal(name, value);
  // A null object is passed on as it is: FindLocals finds nothing for it, and SetLocal logs the
  // refusal.
  return VariablesManager::SetLocal(object.Get(invoker), name, value, inChildren);
}

VariableType VariableReference::GetDataType(GameObject* invoker) const {
  if (name.empty()) return VariableType::Null;
  if (scope == Scope::Global) return VariablesManager::GetGlobalType(name);
  return VariablesManager::GetLocalType(object.Get(invoker), name, inChildren);
}

std::string VariableReference::Describe() const {
  return std::string(scope == Scope::Global ? "global '" : "local '") + name + "'";
}

}  // namespace cantoss::script
