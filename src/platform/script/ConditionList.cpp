/*
 * Evaluates conditions as a logical AND; the component's Check hands its own entries to CheckAll.
 */
#include "platform/script/ConditionList.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool CheckAll(const ComponentEntries<Condition>& conditions, GameObject* target) {
  // A copy: a condition may change the list it is in.
  const std::vector<Ref<Condition>> items = conditions.items();
  for (const auto& ref : items) {
    Condition* c = ref.get();
    // A skipped entry counts neither way, so a list whose entries are all disabled or destroyed
    // holds.
    if (c == nullptr || !c->enabled()) continue;
    if (!c->Check(target)) return false;
  }
  return true;
}

bool ConditionList::Check(GameObject* target) { return CheckAll(conditions, target); }

CANTOSS_TYPE(ConditionList) {
  t.Base<Component>();
  t.FullName("cantoss.script.ConditionList");
  t.Field("conditions", &ConditionList::conditions);
}

}  // namespace cantoss::script
