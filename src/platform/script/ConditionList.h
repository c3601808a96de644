#pragma once
// ConditionList: conditions that must all hold (an empty list holds). Triggers and
// ActionConditions use one to decide; game code may call Check directly.
//
//   {"type": "ConditionList", "conditions": [
//     {"type": "ConditionVariable", "variable": "level", "comparison": "Greater", "value": 2}]}
#include "platform/engine/Component.h"
#include "platform/script/ComponentEntries.h"
#include "platform/script/Condition.h"

namespace cantoss::script {

class ConditionList final : public Component {
 public:
  ConditionList() : conditions(this) {}

  ComponentEntries<Condition> conditions;

  // Tests the conditions in order and stops at the first that fails. Disabled or destroyed
  // conditions are left out.
  bool Check(GameObject* target);
};

// The same test over any entries (ActionConditions keeps its own).
bool CheckAll(const ComponentEntries<Condition>& conditions, GameObject* target);

}  // namespace cantoss::script
