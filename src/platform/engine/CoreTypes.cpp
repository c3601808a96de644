// Registry entries of the engine's own types, so that scene data can name them and wire
// events to them.
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace cantoss {

namespace {
void SetActiveOf(GameObject& go, bool active) { go.SetActive(active); }
}  // namespace

CANTOSS_TYPE(Component) {}

CANTOSS_TYPE(Transform) { t.Base<Component>(); }

CANTOSS_TYPE(GameObject) {
  t.Method("SetActive", &GameObject::SetActive);
  (void)SetActiveOf;
}

}  // namespace cantoss
