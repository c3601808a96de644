#pragma once
// ActionList: runs its actions in order on behalf of a target object (see Action.h for
// the contract of one action).
//
//   {"name": "OnWin", "components": [{"type": "ActionList", "actions": [
//     {"type": "ActionWait", "seconds": 1},
//     {"type": "ActionDispatchEvent", "eventName": "ShowWinWindow"}]}]}
//
// - Execute starts the list from its first action; instant parts that finish run one after
//   the other in the same call, so a list of instant actions is done when Execute returns.
//   The rest runs in the routine phase of later frames, as its waiting parts say.
// - A list runs once at a time: Execute while it runs does nothing and returns false
//   (Stop it first to start over). It cannot run on an inactive object.
// - Stop ends the run where it is and calls Stop() on the action whose waiting part is
//   running; onFinished is not called then. Deactivating or disabling the list stops it
//   too, and so does destroying the action that is running.
// - Disabled actions are skipped. A waiting part that moves the position before the first
//   action ends the run with an error in the log; past the last, the run ends normally.
//   A run that takes 100000 steps without a frame passing is taken for an endless loop:
//   logged and stopped.
//
// Scene wiring may call "Execute" (for this object) and "Stop".
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/script/Action.h"
#include "platform/script/ComponentEntries.h"

namespace cantoss::script {

class ActionList final : public Component {
 public:
  ActionList() : actions(this) {}

  ComponentEntries<Action> actions;
  // Raised each time a run reaches its end (not when stopped), after the onFinished callback.
  Event<> onFinish;

  // Starts a run for target (nullptr: this list's own object); onFinished is called once
  // when the run reaches its end. false when it is already running or cannot run.
  bool Execute(GameObject* target = nullptr, std::function<void()> onFinished = {});
  // As Execute, from the action at index.
  bool ExecuteFrom(int index, GameObject* target = nullptr, std::function<void()> onFinished = {});
  void Stop();

  // Scene wiring's forms: "Execute" runs for this object, "ExecuteFor" for the object passed.
  void WiredExecute() { Execute(nullptr); }
  void WiredExecuteFor(GameObject* target) { Execute(target); }

  bool isRunning() const { return _running; }
  // The place of the action being run; -1 when not running.
  int currentIndex() const { return _running ? _index : -1; }
  // The object the current run is for (empty when not running or destroyed).
  GameObject* target() const { return _running ? _target.get() : nullptr; }

 public:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ActionListRuns;
  Routine RunActions(uint64_t run, int start);
  void EndRun(bool finished);

  Ref<GameObject> _target;
  std::function<void()> _onFinished;
  RoutineHandle _routine;
  Ref<Action> _waiting;  // the action whose waiting part runs
  uint64_t _run = 0;     // bumped by every start and stop; a routine of an older run ends
  int _index = -1;
  bool _running = false;
};

}  // namespace cantoss::script
