/*
 * Registers Condition as a component type for concrete conditions to build on.
 */
#include "platform/script/Condition.h"

#include "platform/engine/Registration.h"

namespace cantoss::script {

CANTOSS_TYPE(Condition) {
  t.Base<Component>();
  t.FullName("cantoss.script.Condition");
}

}  // namespace cantoss::script
