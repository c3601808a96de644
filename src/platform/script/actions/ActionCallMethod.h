#pragma once
// ActionCallMethod: calls a method that a component type registers for scene wiring (the
// "t.Method" entries of CANTOSS_TYPE) on a scene object, with an optional fixed argument.
//
//   {"type": "ActionCallMethod", "object": "@door", "component": "Door", "method": "Open"}
//   {"type": "ActionCallMethod", "object": "@hud", "component": "Hud", "method": "SetScore",
//    "argument": 3}
//
// With no component the method is the scene object's own ("SetActive"). The type, the
// method and the kind of argument are checked when the file is read. At run time a target
// without such a component is logged and skipped.
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/script/Action.h"
#include "platform/script/Targets.h"

namespace cantoss::script {

// A fixed argument: true / 3 / 2.5 / "text" / {"object": "@id"}; absent for none.
struct MethodArgument {
  MethodArg value;
};

class ActionCallMethod final : public Action {
 public:
  TargetGameObject object{TargetKind::Invoker};
  std::string component;
  std::string method;
  MethodArgument argument;

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  std::string Validate(int index, int count) const override;
};

}  // namespace cantoss::script
