/*
 * Finds the match controller for the flow blocks and registers the settings they share, so that
 * assets can store them by field and member name.
 */
#include "match/flow/FlowTypes.h"

#include <string>

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fsm/StateMachine.h"

namespace cantoss {

CanThrowGameManager* TakeGameManager(fsm::StateMachine& machine, const char* blockName) {
  CanThrowGameManager* manager = machine.gameObject().GetComponent<CanThrowGameManager>();
  // Reported here, at lookup, so the blocks need only a silent null test each time they run.
  if (manager == nullptr) {
    Debug::LogError(std::string(blockName) + ": no CanThrowGameManager on the state machine's object '" +
                    machine.gameObject().name() + "'; put the match controller beside the StateMachine");
  }
  return manager;
}

CANTOSS_TYPE(ExecutionDetails) {
  t.Field("moment", &ExecutionDetails::moment);
  t.Field("executeTime", &ExecutionDetails::executeTime);
  // The enumerations of every flow block, writable by member name in the assets.
  t.Enum<fsm::Moment>({{"OnStateEnter", 0}, {"OnStateExit", 1}, {"OnUpdate", 2}});
  t.Enum<CharacterTarget>({{"Player", 0}, {"Enemy", 1}});
  // Each number must equal the enumerator's value in FlowTypes.h: "Both" gives 2, which is
  // GameHudToShow::Both.
  t.Enum<GameHudToShow>({{"PlayerHud", 0}, {"EnemyHud", 1}, {"Both", 2}});
  t.Enum<WhenToExecute>({{"Instant", 0}, {"Update", 1}, {"Routine", 2}, {"Async", 3}});
}

}  // namespace cantoss
