#include "services/scheduler/RoutineLoader.h"

#include "platform/engine/Application.h"
#include "platform/engine/Registration.h"

namespace cantoss {

void RoutineLoader::Awake() { Application::SetTargetFrameRate(60); }

// --- the routines ---------------------------------------------------------------------
// Parameters are taken by value: a routine outlives the call that started it.

Routine RoutineLoader::EndOfFrame(Callback action) {
  co_await WaitForEndOfFrame();
  action();
}

Routine RoutineLoader::NextFrameOnce(Callback action) {
  co_await NextFrame();
  action();
}

Routine RoutineLoader::Delayed(Callback action, float time) {
  co_await WaitForSeconds(time);
  action();
}

Routine RoutineLoader::DelayedNamed(Ref<RoutineLoader> self, std::string name, uint64_t ticket, Callback action, float time) {
  co_await WaitForSeconds(time);
  // The record goes just before the action runs rather than just after: nothing can tell
  // the difference but the map itself, and an action that schedules its own name again
  // (the usual way to keep one going) then starts afresh instead of stopping a routine
  // that is about to end anyway. The ticket keeps a newer schedule's entry safe.
  if (RoutineLoader* loader = self.get()) loader->Forget(loader->runningRoutineDictionary, name, ticket);
  action();
}

Routine RoutineLoader::Repeating(Callback action, float timeInterval) {
  const WaitForSeconds interval(timeInterval);
  for (;;) {
    action();
    co_await interval;
  }
}

// --- scheduling -----------------------------------------------------------------------

void RoutineLoader::Forget(StringMap<Running>& map, std::string_view name, uint64_t ticket) {
  auto it = map.find(name);
  if (it != map.end() && it->second.ticket == ticket) map.erase(it);
}

void RoutineLoader::Stop(StringMap<Running>& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) return;
  const RoutineHandle routine = it->second.routine;
  map.erase(it);
  if (routine) Engine::Current().StopRoutine(routine);
}

void RoutineLoader::LoadEndFrameAction(Callback action) { StartCoroutine(EndOfFrame(std::move(action))); }

void RoutineLoader::LoadNextFrameAction(Callback action) { StartCoroutine(NextFrameOnce(std::move(action))); }

void RoutineLoader::LoadDelayedAction(Callback action, float time) { StartCoroutine(Delayed(std::move(action), time)); }

void RoutineLoader::LoadDelayedAction(std::string_view name, Callback action, float time) {
  // One look-up for replace-or-add: the new routine only waits when it starts, so nothing
  // touches the map between here and the assignment below.
  auto [it, added] = runningRoutineDictionary.try_emplace(std::string(name));
  if (!added && it->second.routine) Engine::Current().StopRoutine(it->second.routine);
  const uint64_t ticket = ++_nextTicket;
  const RoutineHandle routine = StartCoroutine(DelayedNamed(Ref<RoutineLoader>(this), it->first, ticket, std::move(action), time));
  if (routine) {
    it->second = Running{routine, ticket};
  } else {
    runningRoutineDictionary.erase(it);
  }
}

void RoutineLoader::LoadDelayedAction(const GameObject& owner, Callback action, float time) {
  LoadDelayedAction(std::string_view(owner.name()), std::move(action), time);
}

void RoutineLoader::CancelAction(std::string_view name) { Stop(runningRoutineDictionary, name); }

void RoutineLoader::CancelAction(const GameObject& owner) { CancelAction(std::string_view(owner.name())); }

void RoutineLoader::LoadRepeatingAction(std::string_view name, Callback action, float timeInterval) {
  Stop(runningRepeatingRoutineDictionary, name);
  const uint64_t ticket = ++_nextTicket;
  // The first run happens inside StartCoroutine, before the name is recorded.
  const RoutineHandle routine = StartCoroutine(Repeating(std::move(action), timeInterval));
  if (routine) runningRepeatingRoutineDictionary.insert_or_assign(std::string(name), Running{routine, ticket});
}

void RoutineLoader::LoadRepeatingAction(const GameObject& owner, Callback action, float timeInterval) {
  LoadRepeatingAction(std::string_view(owner.name()), std::move(action), timeInterval);
}

void RoutineLoader::CancelRepeatingAction(std::string_view name) { Stop(runningRepeatingRoutineDictionary, name); }

void RoutineLoader::CancelRepeatingAction(const GameObject& owner) { CancelRepeatingAction(std::string_view(owner.name())); }

void RoutineLoader::LoadAction(Routine routine) { StartCoroutine(std::move(routine)); }

CANTOSS_TYPE(RoutineLoader) { t.Base<Component>(); }

}  // namespace cantoss
