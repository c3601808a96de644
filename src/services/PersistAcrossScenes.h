#pragma once
// Keeps its scene object alive across scene loads. With destroyIfPresent, a second object
// of a name already kept is destroyed instead (the usual guard for managers that every
// scene carries).
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cantoss {

class PersistAcrossScenes : public Component {
 public:
  bool destroyIfPresent = false;
  // Names of the objects kept so far; filled for the life of the process, never cleared.
  static std::vector<std::string>& Names();

  void Awake() override;
};

// Destroys a designer-chosen set of components on request (scene wiring).
class DestroyComponents : public Component {
 public:
  std::vector<Ref<Component>> behaviours;
  void DestroyBehaviours();
};

}  // namespace cantoss
