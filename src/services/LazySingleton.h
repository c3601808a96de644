#pragma once
// Scene managers of which a scene holds one derive from LazySingleton of themselves:
//   class WindowManager : public LazySingleton<WindowManager> { ... };
//   if (auto* wm = WindowManager::Instance()) wm->...;
// The first access finds the active component in the loaded scenes and caches it for
// its type; a destroyed one is looked up again. The look-up never creates a component and
// reports nothing: callers that may run without the manager test for nullptr.
#include "platform/engine/Engine.h"

namespace cantoss {

template <class T>
class LazySingleton : public Component {
 public:
  static T* Instance() {
    if (!_instance.alive()) _instance = Ref<T>(FindObjectOfType<T>());
    return _instance.get();
  }

 private:
  static inline Ref<T> _instance;
};

}  // namespace cantoss
