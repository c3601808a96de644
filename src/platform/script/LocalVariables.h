#pragma once
// LocalVariables: the variables of one scene object, declared in its data and living as
// long as the object. Each object's values are its own (templates instantiated twice give
// two independent sets).
//
//   {"type": "LocalVariables", "variables": [{"name": "hits", "type": "Int", "value": 0}]}
//
// Same forms as GlobalVariables; local variables are never saved.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/script/Variable.h"

namespace cantoss::script {

class LocalVariables final : public Component {
 public:
  // Declared in the scene; values change at run time.
  std::vector<VariableDeclaration> variables;

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Empty when not declared here.
  VariableValue Get(std::string_view name) const;
  VariableType GetType(std::string_view name) const;
  // See VariablesManager.h for the type rules; false (logged) when refused.
  bool Set(std::string_view name, const VariableValue& value);
  // Adds a variable from code; false when the name is taken.
  bool Declare(const VariableDeclaration& declaration);

 private:
  const VariableDeclaration* Find(std::string_view name) const;
};

}  // namespace cantoss::script
