#include "platform/script/Action.h"

#include "platform/engine/Registration.h"

namespace cantoss::script {

bool Action::InstantExecute(GameObject* /*target*/, const ActionSequence& /*actions*/, int /*index*/) { return false; }

Routine Action::Execute(Ref<GameObject> /*target*/, ActionSequence /*actions*/, int /*index*/) {
  co_await NextFrame();
}

std::string Action::Validate(int /*index*/, int /*count*/) const { return {}; }

CANTOSS_TYPE(Action) {
  t.Base<Component>();
  t.FullName("cantoss.script.Action");
}

}  // namespace cantoss::script
