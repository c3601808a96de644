/*
 * Registers the GlobalVariables asset type and its variables field for reading from data.
 */
#include "platform/script/GlobalVariables.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

CANTOSS_TYPE(GlobalVariables) {
  t.FullName("cantoss.script.GlobalVariables");
  t.Field("variables", &GlobalVariables::variables);
}

}  // namespace cantoss::script
