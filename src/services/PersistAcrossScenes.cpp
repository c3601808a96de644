/*
 * Keeps objects across scene loads and removes later ones of a recorded name, using one list of
 * names shared by all instances; a separate component destroys a chosen set on request.
 */
#include "services/PersistAcrossScenes.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::vector<std::string>& PersistAcrossScenes::Names() {
  static std::vector<std::string> names;
  return names;
}

void PersistAcrossScenes::Awake() {
  Engine::Current().DontDestroyOnLoad(gameObject());
  // Without the flag the name is not recorded, so a later guarded object of that name is kept too.
  if (!destroyIfPresent) return;
  auto& names = Names();
  if (std::find(names.begin(), names.end(), gameObject().name()) != names.end()) {
    Destroy(&gameObject());
  } else {
    names.push_back(gameObject().name());
  }
}

void DestroyComponents::DestroyBehaviours() {
  for (auto& b : behaviours) Destroy(b.get());
  // Emptying the list makes a second call do nothing.
  behaviours.clear();
}

CANTOSS_TYPE(PersistAcrossScenes) {
  t.Base<Component>();
  t.Field("destroyIfPresent", &PersistAcrossScenes::destroyIfPresent);
}

CANTOSS_TYPE(DestroyComponents) {
  t.Base<Component>();
  t.Field("behaviours", &DestroyComponents::behaviours);
  t.Method("DestroyBehaviours", &DestroyComponents::DestroyBehaviours);
}

}  // namespace cantoss
