#pragma once
// Settings shared by the match's state-graph blocks, with the values the assets store.
// The blocks that talk to the match controller take it, when their machine is built,
// from the machine's own scene object: the controller and the StateMachine sit together.
#include <cstdint>

#include "platform/fsm/Moment.h"

namespace cantoss {

class CanThrowGameManager;
namespace fsm {
class StateMachine;
}

enum class CharacterTarget : int32_t { Player = 0, Enemy = 1 };

enum class GameHudToShow : int32_t { PlayerHud = 0, EnemyHud = 1, Both = 2 };

// How SpawnObjectAction spawns: at once; counted down by its own per-frame hook; by a
// routine on the action scheduler (it outlives the state); or by a frame-checked wait on
// the game clock.
enum class WhenToExecute : int32_t { Instant = 0, Update = 1, Routine = 2, Async = 3 };

struct ExecutionDetails {
  using CantossSerializable = void;
  fsm::Moment moment = fsm::Moment::OnStateEnter;
  WhenToExecute executeTime = WhenToExecute::Instant;
};

// The controller on the machine's object; nullptr, with an error in the log naming the
// block and the object, when there is none (the block then does nothing).
CanThrowGameManager* TakeGameManager(fsm::StateMachine& machine, const char* blockName);

}  // namespace cantoss
