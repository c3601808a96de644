#pragma once
// Holds once the named event eventName has been dispatched (by an authored action list)
// since its state was last entered or left: entering or leaving clears it. It listens for
// the life of its machine, from the moment the machine is built; the sender is ignored.
#include <memory>
#include <string>

#include "match/flow/FlowTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/fsm/StateCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss {

class ScriptEventListenConditionSO final : public fsm::StateConditionSO {
 public:
  std::string eventName;

 protected:
  std::unique_ptr<fsm::StateCondition> CreateCondition() const override;
};

class ScriptEventListenCondition final : public fsm::StateCondition {
 public:
  void Awake(fsm::StateMachine& machine) override;
  bool Statement() override { return _success; }
  void OnStateEnter() override { _success = false; }
  void OnStateExit() override { _success = false; }

  void OnEventDispatched(GameObject* sender);

 private:
  friend class ScriptEventListenConditionSO;

  std::string _eventName;
  bool _success = false;
};

}  // namespace cantoss
