#pragma once
// Named pools of ready copies of object templates, one pooler per scene
// (ObjectPooler::Instance()). Designers list the pools in itemsToPool; every pool is
// filled when the pooler is created, so that requests during play do not instantiate.
// Requests hand out a free copy (see PoolItem); giving a copy back is switching it off.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Engine.h"
#include "services/events/StringHash.h"
#include "services/pools/PoolItem.h"

namespace cantoss {

class ObjectPooler : public Component {
 public:
  // The scene's pooler, looked up again among the active components whenever the cached
  // one is empty or destroyed; nullptr when the loaded scenes have none.
  static ObjectPooler* Instance();

  // The pools as designers configure them; names must be unique.
  std::vector<PoolItem> itemsToPool;
  // The live pools by name.
  StringMap<PoolItem> pooledItemsList;

  void Awake() override;

  // Fills every pool of itemsToPool and enters it in pooledItemsList. A second pool of a
  // name already entered is a configuration error: it is logged and left out.
  void CreateObjectPool();

  // A copy from the named pool switched to activeState, or nullptr: when the pool is
  // exhausted and may not grow (silently), or when there is no such pool (logged).
  GameObject* GetPooledObject(std::string_view itemName, bool activeState);
  GameObject* GetPooledObject(ObjectPoolItems item, bool activeState);
  // As above, then moved to pos (world).
  GameObject* GetPooledObject(std::string_view itemName, const Vector3& pos, bool activeState);
  GameObject* GetPooledObject(ObjectPoolItems item, const Vector3& pos, bool activeState);
  // As above, then given posRot's world position and rotation.
  GameObject* GetPooledObject(std::string_view itemName, const Transform& posRot, bool activeState);
  GameObject* GetPooledObject(ObjectPoolItems item, const Transform& posRot, bool activeState);
  // The T on the copy (nullptr when the copy has none).
  template <class T>
  T* GetPooledObject(std::string_view itemName, bool activeState) {
    GameObject* go = GetPooledObject(itemName, activeState);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }

  // Switches off every copy of the named pool; nothing if there is no such pool.
  void DisablePooled(std::string_view itemName);
  void DisableAllPooled();
  // The number of copies of the named pool, 0 when there is no such pool.
  int32_t GetPooledObjectQuantity(std::string_view itemName) const;

  // Makes a growing pool of qty copies for every element whose name has none yet; the
  // element's template is switched off and its Init runs on each new copy.
  template <class T>
    requires std::is_base_of_v<IPoolable, T>
  void AddPoolItems(const std::vector<T*>& currentIngredients, int32_t qty) {
    for (T* element : currentIngredients) {
      if (element == nullptr) continue;
      std::function<void(GameObject&)> init;
      if constexpr (std::is_base_of_v<Object, T>) {
        // An element that is unloaded later no longer initialises copies.
        init = [ref = Ref<T>(element)](GameObject& go) {
          if (T* e = ref.get()) e->Init(go);
        };
      } else {
        init = [element](GameObject& go) { element->Init(go); };
      }
      AddPool(*element, qty, std::move(init));
    }
  }

 private:
  void AddPool(IPoolable& element, int32_t qty, std::function<void(GameObject&)> init);

  static inline Ref<ObjectPooler> m_instance;
};

}  // namespace cantoss
