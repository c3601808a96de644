#pragma once
// Data assets of which the game ships one per type derive from SingletonDataAsset, as the
// events database (not written yet) will:
//   class EventsDatabase : public SingletonDataAsset<EventsDatabase> { ... };
// Instance() loads every asset of that registered type under the assets folder (all
// sub-folders, in path order) on first use and caches the first; nullptr when there is none.
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace cantoss {

template <class T>
class SingletonDataAsset : public DataAsset {
 public:
  static T* Instance() {
    if (!_instance) {
      const TypeInfo* type = TypeRegistry::Get().Find(typeid(T));
      if (type == nullptr) return nullptr;
      for (DataAsset* a : Resources::LoadAllOfType(*type)) {
        if (auto* t = dynamic_cast<T*>(a)) {
          _instance = Ref<T>(t);
          break;
        }
      }
    }
    return _instance.get();
  }

 private:
  static inline Ref<T> _instance;
};

}  // namespace cantoss
