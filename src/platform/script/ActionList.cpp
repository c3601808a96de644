/*
 * Drives a run of the list as one routine that walks the entries by index, trying an action's
 * instant part first and awaiting its waiting part when that returns false. Starting a run
 * registers the list with the engine system below, and EndRun(), the common exit for finished,
 * stopped and failed runs, takes it out again. Each start and each end changes the run number, so
 * the routine compares its own number with the current one after handing control to an action,
 * before it touches shared state.
 */
#include "platform/script/ActionList.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

// The lists that are running, so that destroying the action whose waiting part runs stops
// its list before the routine could touch the action again.
class ActionListRuns final : public EngineSystem {
 public:
  std::vector<Ref<ActionList>> running;

  void Add(ActionList& list) { running.emplace_back(&list); }
  void Remove(const ActionList& list) {
    std::erase_if(running, [&](const Ref<ActionList>& r) { return !r || r.get() == &list; });
  }

  void OnComponentDestroyed(Component& component) override {
    auto* action = dynamic_cast<Action*>(&component);
    if (action == nullptr) return;
    // A copy, because EndRun() erases the list's entry from running and would invalidate the loop.
    const std::vector<Ref<ActionList>> lists = running;
    for (const auto& ref : lists) {
      ActionList* list = ref.get();
      if (list == nullptr || list->_waiting.get() != action) continue;
      // The action is on its way out: no Stop() for it, the run just ends.
      const RoutineHandle routine = list->_routine;
      list->EndRun(false);
      Engine::Current().StopRoutine(routine);
    }
  }
};

bool ActionList::Execute(GameObject* target, std::function<void()> onFinished) {
  return ExecuteFrom(0, target, std::move(onFinished));
}

bool ActionList::ExecuteFrom(int index, GameObject* target, std::function<void()> onFinished) {
  if (_running) return false;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Action list '" + gameObject().name() + "' cannot run: it is inactive or disabled");
    return false;
  }
  const uint64_t run = ++_run;
  _running = true;
  _target = Ref<GameObject>(target != nullptr ? target : &gameObject());
  _onFinished = std::move(onFinished);
  _waiting.reset();
  _index = index;
  Engine::Current().GetSystem<ActionListRuns>().Add(*this);
  // Instant actions run inside this call; the routine is only kept if it still waits.
  const RoutineHandle routine = StartCoroutine(RunActions(run, index));
  // The run may already have ended inside StartCoroutine(), and a callback may have started
  // another; storing this handle then would overwrite the newer run's.
  if (_running && _run == run) _routine = routine;
  return true;
}

void ActionList::Stop() {
  if (!_running) return;
  // Both are read before EndRun() clears them. The run is already over when the action's Stop() is
  // called, so a call from there back into this method returns at once.
  Action* waiting = _waiting.get();
  const RoutineHandle routine = _routine;
  EndRun(false);
  if (waiting != nullptr) waiting->Stop();
  if (routine) Engine::Current().StopRoutine(routine);
}

void ActionList::EndRun(bool finished) {
  _running = false;
  ++_run;
  _routine = {};
  _waiting.reset();
  _index = -1;
  // Moved out first, so that a callback that starts the list again can set its own _onFinished.
  std::function<void()> callback = std::move(_onFinished);
  _onFinished = {};
  if (Engine* engine = Engine::TryCurrent()) {
    if (auto* runs = engine->FindSystem<ActionListRuns>()) runs->Remove(*this);
  }
  if (!finished) return;
  // Either of these may start the list again.
  if (callback) callback();
  onFinish.Invoke();
}

// Instant steps one resumption may take before the list is taken for a runaway loop.
constexpr int kMaxInstantSteps = 100000;

Routine ActionList::RunActions(uint64_t run, int start) {
  int index = start;
  int steps = 0;
  while (_run == run) {
    if (++steps > kMaxInstantSteps) {
      Debug::LogError("Action list '" + gameObject().name() + "' ran " + std::to_string(kMaxInstantSteps) +
                      " actions without waiting a frame; it is taken for an endless loop and stopped");
      EndRun(false);
      co_return;
    }
    const int count = static_cast<int>(actions.size());
    if (index >= count) {
      EndRun(true);
      co_return;
    }
    if (index < 0) {
      Debug::LogError("Action list '" + gameObject().name() + "': an action moved the list to position " +
                      std::to_string(index) + ", before its first action; the list stops");
      EndRun(false);
      co_return;
    }
    _index = index;
    Action* action = actions[static_cast<size_t>(index)];
    // Empty entries are passed over like disabled ones, and both count as steps.
    if (action == nullptr || !action->enabled()) {
      ++index;
      continue;
    }
    if (action->InstantExecute(_target.get(), actions.items(), index)) {
      ++index;
      continue;
    }
    if (_run != run) co_return;  // its instant part stopped the list
    _waiting = Ref<Action>(action);
    // The step count starts over only if the frame number moved during the wait. Waiting parts
    // that end in the same frame, as with ReportSkip, keep counting, so a loop made of them is
    // still caught.
    const int64_t frame = Engine::Current().clock().frameCount;
    const int skip = co_await action->Execute(_target, actions.items(), index);
    // After a stop and restart, _waiting belongs to the newer run and must not be reset here.
    if (_run != run) co_return;
    _waiting.reset();
    if (Engine::Current().clock().frameCount != frame) steps = 0;
    // From index 4, a skip of 0 goes to 5, 2 goes to 7, -1 repeats this action and -5 goes back to
    // 0.
    index += 1 + skip;
  }
}

void ActionList::OnDisable() { Stop(); }

void ActionList::OnDestroy() { Stop(); }

CANTOSS_TYPE(ActionList) {
  t.Base<Component>();
  t.FullName("cantoss.script.ActionList");
  t.Field("actions", &ActionList::actions);
  t.Field("onFinish", &ActionList::onFinish);
  t.Method("Execute", &ActionList::WiredExecute);
  t.Method("ExecuteFor", &ActionList::WiredExecuteFor);
  t.Method("Stop", &ActionList::Stop);
}

}  // namespace cantoss::script
