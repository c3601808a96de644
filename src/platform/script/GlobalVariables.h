#pragma once
// GlobalVariables: a data asset that declares global variables of the visual scripting
// package. The assets that declare a name are read when that name is first looked up
// (see VariablesManager.h).
//
//   {"type": "GlobalVariables", "variables": [
//     {"name": "level", "type": "Int", "value": 0, "save": true},
//     {"name": "salary", "type": "Float", "value": 0},
//     {"name": "nextGameName", "value": ""}]}
//
// "type" may be left out where the value says it (true/false, a whole number, a number
// with a fraction, a string). Colours are written [r, g, b(, a)] or "#RRGGBB(AA)"; object
// values are an asset path (objects cannot be saved).
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/script/Variable.h"

namespace cantoss::script {

class GlobalVariables : public DataAsset {
 public:
  std::vector<VariableDeclaration> variables;
};

}  // namespace cantoss::script
