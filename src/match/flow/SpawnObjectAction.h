#pragma once
// Creates a copy of an object template (with the template's own placement; the copy is not
// kept) when its state is entered or left, or after a wait:
//   moment OnStateEnter / OnStateExit: a spawn when the state is entered / left, by
//     executionDescription.executeTime: Instant at once; Routine after timeToWait seconds
//     of game time, by a routine on the scene's action scheduler that outlives the state;
//     Async after the game clock has advanced by timeToWait seconds, checked once a frame
//     (on the state machine's object); Update spawns nothing this way.
//   moment OnUpdate with executeTime Update: entering the state arms a countdown of
//     timeToWait seconds, counted down by the per-frame hook while the state is active; it
//     spawns once when the countdown runs out (entering again re-arms it).
// A negative timeToWait waits its absolute value. It needs no match controller.
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class SpawnObjectActionSO final : public fsm::StateActionSO {
 public:
  Ref<Template> templateToSpawn;
  ExecutionDetails executionDescription;
  float timeToWait = 0.0f;  // seconds

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class SpawnObjectAction final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;
  void OnUpdate() override;
  void OnStateExit() override;

 private:
  friend class SpawnObjectActionSO;
  void Spawn();
  void InstantiateTemplate() const;
  static Routine SpawnAfterGameTime(Ref<Template> source, float seconds);
  static Routine SpawnWhenClockAdvanced(Ref<Template> source, float seconds);

  Ref<fsm::StateMachine> _machine;
  Ref<Template> _templateToSpawn;
  fsm::Moment _moment = fsm::Moment::OnStateEnter;
  WhenToExecute _spawnTimeType = WhenToExecute::Instant;
  float _waitTime = 0.0f;
  float _waitTimer = -1.0f;
};

}  // namespace cantoss
