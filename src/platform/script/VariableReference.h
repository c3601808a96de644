#pragma once
// VariableReference: a setting that names a global variable, or a local variable of some
// scene object, and reads and writes it on behalf of a target.
//
// Data forms: "level" or {"global": "level"} for a global; {"local": "hits"} for a local
// of the target the list runs for, {"local": "hits", "object": "@enemy"} for one of
// another object (any TargetGameObject form), with "inChildren": true to look in the
// object's children too. An unset reference (no name) reads as empty and writes nothing.
#include <string>

#include "platform/script/Targets.h"
#include "platform/script/Variable.h"

namespace cantoss::script {

struct VariableReference {
  enum class Scope { Global = 0, Local = 1 };

  Scope scope = Scope::Global;
  std::string name;
  // For locals: whose variables (the invoker unless the data says otherwise).
  TargetGameObject object{TargetKind::Invoker};
  bool inChildren = false;

  VariableReference() = default;
  static VariableReference Global(std::string name);
  static VariableReference Local(std::string name);

  bool empty() const { return name.empty(); }
  VariableValue Get(GameObject* invoker) const;
  // false when refused (unset, no such variable, wrong type; logged).
  bool Set(const VariableValue& value, GameObject* invoker) const;
  VariableType GetDataType(GameObject* invoker) const;
  std::string ToString(GameObject* invoker) const { return Get(invoker).ToString(); }
  // "global 'level'" / "local 'hits'", for log lines.
  std::string Describe() const;
};

}  // namespace cantoss::script
