/*
 * Decides where an action list goes next. InstantExecute tests the conditions and keeps the chosen
 * branch in _taken; unless that is Continue, Execute then acts on it by reporting how many actions
 * to skip, after running another list if the branch names one. Stop passes a stop of this list on
 * to the list it is waiting for.
 */
#include "platform/script/actions/ActionConditions.h"

#include "platform/script/ActionList.h"
#include "platform/script/ConditionList.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

// With count 5 a SkipTo index from 0 to 4 passes. The action's own position is not looked at,
// since a jump back or to itself is allowed.
std::string Branch::Check(int, int count) const {
  if (kind == Kind::SkipTo && (index < 0 || index >= count)) {
    return "index " + std::to_string(index) + " is outside the list (actions 0 to " + std::to_string(count - 1) + ")";
  }
  if (kind == Kind::RunList && !list) return "a RunList branch needs a \"list\"";
  return {};
}

bool ActionConditions::InstantExecute(GameObject* target, const ActionSequence&, int) {
  // The branch is copied so that Execute follows this decision without testing the conditions a
  // second time.
  _taken = CheckAll(conditions, target) ? onTrue : onFalse;
  return _taken.kind == Branch::Kind::Continue;
}

Routine ActionConditions::Execute(Ref<GameObject> target, ActionSequence actions, int index) {
  const int count = static_cast<int>(actions.size());
  // The number of actions after this one: at index 1 of 5 it is 3, and skipping them ends the
  // list.
  const int toEnd = count - index - 1;
  switch (_taken.kind) {
    case Branch::Kind::Continue:
      break;
    case Branch::Kind::SkipTo:
      // A jump back waits a frame: a loop of instant actions then polls once per frame
      // instead of holding the game in this frame for ever.
      if (_taken.index <= index) co_await NextFrame();
      // The skip counts from the next action: from 1 to 4 it is 2, from 3 back to 1 it is -3.
      co_await detail::ReportSkip{_taken.index - index - 1};
      break;
    case Branch::Kind::Stop:
      co_await detail::ReportSkip{toEnd};
      break;
    case Branch::Kind::RunList: {
      Ref<ActionList> other = _taken.list;
      // A list that is missing or refuses to start is not waited for, but this list still ends
      // below.
      if (other && other->Execute(target.get())) {
        _running = other;
        co_await WaitUntil([other] { return !other || !other->isRunning(); });
        _running.reset();
      }
      co_await detail::ReportSkip{toEnd};
      break;
    }
  }
}

void ActionConditions::Stop() {
  if (ActionList* other = _running.get()) other->Stop();
  _running.reset();
}

std::string ActionConditions::Validate(int index, int count) const {
  if (std::string e = onTrue.Check(index, count); !e.empty()) return "onTrue: " + e;
  if (std::string e = onFalse.Check(index, count); !e.empty()) return "onFalse: " + e;
  return {};
}

CANTOSS_TYPE(Branch) {
  t.FullName("cantoss.script.Branch");
  t.Enum<Branch::Kind>({{"Continue", 0}, {"SkipTo", 1}, {"Stop", 2}, {"RunList", 3}});
  t.Field("kind", &Branch::kind);
  t.Field("index", &Branch::index);
  t.Field("list", &Branch::list);
}

CANTOSS_TYPE(ActionConditions) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionConditions");
  t.Field("conditions", &ActionConditions::conditions);
  t.Field("onTrue", &ActionConditions::onTrue);
  t.Field("onFalse", &ActionConditions::onFalse);
}

}  // namespace cantoss::script
