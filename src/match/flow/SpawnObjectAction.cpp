#include "match/flow/SpawnObjectAction.h"

#include <cmath>

#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/fsm/StateMachine.h"
#include "services/scheduler/RoutineLoader.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> SpawnObjectActionSO::CreateAction() const {
  auto action = std::make_unique<SpawnObjectAction>();
  action->_templateToSpawn = templateToSpawn;
  action->_moment = executionDescription.moment;
  action->_spawnTimeType = executionDescription.executeTime;
  action->_waitTime = std::fabs(timeToWait);
  return action;
}

void SpawnObjectAction::Awake(fsm::StateMachine& machine) { _machine = &machine; }

void SpawnObjectAction::OnStateEnter() {
  if (_moment == fsm::Moment::OnUpdate) _waitTimer = _waitTime;
  if (_moment == fsm::Moment::OnStateEnter) Spawn();
}

// Counts down while the state is active; once the countdown is negative nothing more
// happens until the state is entered again.
void SpawnObjectAction::OnUpdate() {
  if (_moment != fsm::Moment::OnUpdate || _spawnTimeType != WhenToExecute::Update) return;
  if (_waitTimer < 0.0f) return;
  _waitTimer -= Time::deltaTime();
  if (_waitTimer <= 0.0f) {
    InstantiateTemplate();
    // A countdown landing on exactly 0 would otherwise pass the test once more next frame.
    _waitTimer = -1.0f;
  }
}

void SpawnObjectAction::OnStateExit() {
  if (_moment == fsm::Moment::OnStateExit) Spawn();
}

void SpawnObjectAction::Spawn() {
  switch (_spawnTimeType) {
    case WhenToExecute::Instant:
      InstantiateTemplate();
      break;
    case WhenToExecute::Routine:
      // The scheduler is an optional service of the scene: without it nothing is spawned.
      if (RoutineLoader* scheduler = RoutineLoader::Instance()) scheduler->LoadAction(SpawnAfterGameTime(_templateToSpawn, _waitTime));
      break;
    case WhenToExecute::Async:
      if (fsm::StateMachine* machine = _machine.get()) machine->StartCoroutine(SpawnWhenClockAdvanced(_templateToSpawn, _waitTime));
      break;
    case WhenToExecute::Update:
      break;
  }
}

void SpawnObjectAction::InstantiateTemplate() const {
  if (const Template* source = _templateToSpawn.get()) Instantiate(*source);
}

Routine SpawnObjectAction::SpawnAfterGameTime(Ref<Template> source, float seconds) {
  co_await WaitForSeconds(seconds);
  if (const Template* t = source.get()) Instantiate(*t);
}

// Checks before the first wait, so a wait of 0 spawns at once.
Routine SpawnObjectAction::SpawnWhenClockAdvanced(Ref<Template> source, float seconds) {
  const float start = Time::time();
  while (Time::time() - start < seconds) co_await NextFrame();
  if (const Template* t = source.get()) Instantiate(*t);
}

CANTOSS_TYPE(SpawnObjectActionSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("templateToSpawn", &SpawnObjectActionSO::templateToSpawn);
  t.Field("executionDescription", &SpawnObjectActionSO::executionDescription);
  t.Field("timeToWait", &SpawnObjectActionSO::timeToWait);
}

}  // namespace cantoss
