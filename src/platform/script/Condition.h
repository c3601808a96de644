#pragma once
// Condition: one test of a condition list (see ConditionList.h). Derive from it, override
// Check and register the class with CANTOSS_TYPE (base Condition).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cantoss::script {

class Condition : public Component {
 public:
  // Whether the condition holds for target (the object the list runs for; may be nullptr).
  virtual bool Check(GameObject* target) = 0;

  // Checked once the file is read; an error text fails the load naming the entry.
  virtual std::string Validate() const { return {}; }
};

}  // namespace cantoss::script
