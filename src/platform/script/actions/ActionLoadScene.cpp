/*
 * Hands a scene change to SceneTransitions and reports the step as done at once, so the list is
 * not held for the length of the fade.
 */
#include "platform/script/actions/ActionLoadScene.h"

#include "platform/script/SceneTransitions.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionLoadScene::InstantExecute(GameObject*, const ActionSequence&, int) {
  SceneTransitions::LoadScene(sceneName, duration, color);
  return true;
}

// Only an empty name is caught here; whether a scene of that name exists is not checked.
std::string ActionLoadScene::Validate(int, int) const { return sceneName.empty() ? "sceneName: empty" : ""; }

CANTOSS_TYPE(ActionLoadScene) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionLoadScene");
  t.Field("sceneName", &ActionLoadScene::sceneName);
  t.Field("duration", &ActionLoadScene::duration);
  t.Field("color", &ActionLoadScene::color);
}

}  // namespace cantoss::script
