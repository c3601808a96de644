#pragma once
// Dispatches a named event of the scripting package (the authored action lists listen)
// on entering or on leaving its state, with the state machine's own object as sender.
#include <memory>
#include <string>

#include "match/flow/FlowTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class DispatchScriptEventActionSO final : public fsm::StateActionSO {
 public:
  std::string eventToDispatch;
  fsm::Moment whenToRun = fsm::Moment::OnStateEnter;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class DispatchScriptEventAction final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;

 private:
  friend class DispatchScriptEventActionSO;
  void Dispatch();

  Ref<GameObject> _dispatcher;
  std::string _eventName;
  fsm::Moment _moment = fsm::Moment::OnStateEnter;
};

}  // namespace cantoss
