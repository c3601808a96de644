/*
 * Stores an object's variables in a plain vector that every access searches by name through Find.
 * Set keeps the declared type and converts the incoming value to it, while Declare adds entries at
 * run time.
 */
#include "platform/script/LocalVariables.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

// If the data declares a name twice, the first entry wins. The pointer goes stale once Declare
// grows the vector.
const VariableDeclaration* LocalVariables::Find(std::string_view name) const {
  for (const auto& v : variables) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

VariableValue LocalVariables::Get(std::string_view name) const {
  const VariableDeclaration* v = Find(name);
  return v != nullptr ? v->value : VariableValue();
}

VariableType LocalVariables::GetType(std::string_view name) const {
  const VariableDeclaration* v = Find(name);
  return v != nullptr ? v->type : VariableType::Null;
}

bool LocalVariables::Set(std::string_view name, const VariableValue& value) {
  auto* v = const_cast<VariableDeclaration*>(Find(name));
  if (v == nullptr) {
    Debug::LogError("No local variable '" + std::string(name) + "' on '" + gameObject().name() + "'");
    return false;
  }
  // Converted into a separate value, so a refused conversion leaves the stored one as it was.
  VariableValue converted;
  if (!value.ConvertTo(v->type, converted)) {
    Debug::LogError("Local variable '" + v->name + "' of '" + gameObject().name() + "' holds " +
                    std::string(VariableTypeName(v->type)) + " and cannot take " +
                    std::string(VariableTypeName(value.type())) + " \"" + value.ToString() + "\"");
    return false;
  }
  v->value = std::move(converted);
  return true;
}

bool LocalVariables::Declare(const VariableDeclaration& declaration) {
  if (declaration.name.empty() || Find(declaration.name) != nullptr) return false;
  VariableDeclaration added = declaration;
  // A declaration without a type takes the type of its value.
  if (added.type == VariableType::Null) added.type = added.value.type();
  // A value that does not fit the declared type is replaced by that type's default; the
  // declaration is still accepted.
  if (!added.value.ConvertTo(added.type, added.value)) added.value = VariableValue::Default(added.type);
  // Cleared whatever the caller passed, because local variables are never saved.
  added.save = false;
  variables.push_back(std::move(added));
  return true;
}

CANTOSS_TYPE(LocalVariables) {
  t.Base<Component>();
  t.FullName("cantoss.script.LocalVariables");
  t.Field("variables", &LocalVariables::variables);
}

}  // namespace cantoss::script
