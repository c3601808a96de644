#pragma once
// Action: one step of an action list (see ActionList.h). Derive from it, override the
// parts you need and register the class with CANTOSS_TYPE (base Action) so that scene data
// can put it in a list.
//
// When the list reaches an action it calls the instant part, InstantExecute(target,
// actions, index): true means finished, and the list goes on at once, in the same frame.
// On false the list starts the waiting part, Execute(target, actions, index), a routine
// that waits across frames; when it ends, the integer it yielded last is added to the
// position after this one (0, or no yield: the next action; 2 skips the two after it; a
// negative value goes back). The default instant part returns false and the default
// waiting part waits one frame, so an action that overrides neither takes one frame.
//
// Stop() is called when the list is stopped while this action's waiting part runs.
//
// target is the object the list runs for (nullptr when it has none any more); actions are
// the list's entries, index this action's place among them. The waiting part gets the
// target as a Ref and the entries by value: a routine must not hold on to references
// that end before it does.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace cantoss::script {

class Action;
using ActionSequence = std::vector<Ref<Action>>;

class Action : public Component {
 public:
  virtual bool InstantExecute(GameObject* target, const ActionSequence& actions, int index);
  virtual Routine Execute(Ref<GameObject> target, ActionSequence actions, int index);
  virtual void Stop() {}

  // Checked once the list's file is read, with this action at index among count actions:
  // an error text ("" when sound) fails the load naming the entry. Branches check their
  // indices here, calls their method names.
  virtual std::string Validate(int index, int count) const;
};

namespace detail {
// Inside a waiting part: records value as the part's result without waiting a frame,
// so that a part that only decides where the list goes costs no frame:
//   co_await detail::ReportSkip{3}; co_return;
struct ReportSkip {
  int value;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) const noexcept {
    h.promise().lastYield = value;
    return false;  // go on at once
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

}  // namespace cantoss::script
