#pragma once
// ActionConditions: the list's branch. It tests its conditions (all must hold; none is a
// pass) for the list's target and follows onTrue or onFalse:
//   Continue  go on with the next action (in the same frame)
//   SkipTo    go on at the action at `index` (checked at load): forward in the same frame,
//             back (or to itself) after one frame, so that a loop polls once per frame
//   Stop      end the list here (it counts as finished)
//   RunList   run `list` for the same target, wait for it to end, then end this list
//
//   {"type": "ActionConditions",
//    "conditions": [{"type": "ConditionVariable", "variable": "won", "value": true}],
//    "onTrue": {"kind": "SkipTo", "index": 4}, "onFalse": {"kind": "Continue"}}
//
// By default onTrue continues and onFalse stops.
#include "platform/script/Action.h"
#include "platform/script/ComponentEntries.h"
#include "platform/script/Condition.h"

namespace cantoss::script {

class ActionList;

struct Branch {
  using CantossSerializable = void;
  enum class Kind { Continue = 0, SkipTo = 1, Stop = 2, RunList = 3 };

  Kind kind = Kind::Continue;
  int index = 0;
  Ref<ActionList> list;

  // "" when sound for an action at position `at` of a list of count actions.
  std::string Check(int at, int count) const;
};

class ActionConditions final : public Action {
 public:
  ActionConditions() : conditions(this) { onFalse.kind = Branch::Kind::Stop; }

  ComponentEntries<Condition> conditions;
  Branch onTrue;
  Branch onFalse;

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  Routine Execute(Ref<GameObject> target, ActionSequence actions, int index) override;
  void Stop() override;
  std::string Validate(int index, int count) const override;

 private:
  Branch _taken;
  Ref<ActionList> _running;
};

}  // namespace cantoss::script
