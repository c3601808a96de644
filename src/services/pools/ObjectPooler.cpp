/*
 * Keeps a map of live pools by name, filled from the designers' list on creation and extended
 * later by elements that bring their own template. Requests by enum member or with a placement all
 * end in the lookup by name, which picks the pool and lets it choose the copy. The first pool
 * entered under a name keeps it, whichever way a second one arrives.
 */
#include "services/pools/ObjectPooler.h"

#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss {

ObjectPooler* ObjectPooler::Instance() {
  if (!m_instance.alive()) m_instance = Ref<ObjectPooler>(FindObjectOfType<ObjectPooler>());
  return m_instance.get();
}

// The map is empty until this has run, so an earlier request finds no pool, logs an error and gets
// nullptr.
void ObjectPooler::Awake() { CreateObjectPool(); }

void ObjectPooler::CreateObjectPool() {
  for (const PoolItem& item : itemsToPool) {
    // The live pool is a copy of the configured item; itemsToPool stays as it was, and later
    // changes to it do not reach the pool.
    auto [it, added] = pooledItemsList.try_emplace(item.itemName, item);
    if (!added) {
      Debug::LogError("Pool name " + item.itemName + " is used by two pools of the object pooler on '" +
                      gameObject().name() + "'; the second one is left out");
      // Skips PopulatePool, as `it` now points at the first pool of that name, which has been
      // filled already.
      continue;
    }
    it->second.PopulatePool();
  }
}

GameObject* ObjectPooler::GetPooledObject(std::string_view itemName, bool activeState) {
  auto it = pooledItemsList.find(itemName);
  if (it == pooledItemsList.end()) {
    Debug::LogError("Item with this name: " + std::string(itemName) +
                    " not found. Compare the assigned name and the name being passed");
    return nullptr;
  }
  return it->second.GetObject(activeState);
}

GameObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, bool activeState) {
  return GetPooledObject(PoolName(item), activeState);
}

GameObject* ObjectPooler::GetPooledObject(std::string_view itemName, const Vector3& pos, bool activeState) {
  GameObject* go = GetPooledObject(itemName, activeState);
  // The move follows the switch to activeState, so whatever activation triggers still sees the
  // copy at its old place. The null check covers both an unknown name and an exhausted pool.
  if (go != nullptr) go->transform().SetPosition(pos);
  return go;
}

GameObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, const Vector3& pos, bool activeState) {
  return GetPooledObject(PoolName(item), pos, activeState);
}

GameObject* ObjectPooler::GetPooledObject(std::string_view itemName, const Transform& posRot, bool activeState) {
  GameObject* go = GetPooledObject(itemName, activeState);
  if (go != nullptr) go->transform().SetPositionAndRotation(posRot.position(), posRot.rotation());
  return go;
}

GameObject* ObjectPooler::GetPooledObject(ObjectPoolItems item, const Transform& posRot, bool activeState) {
  return GetPooledObject(PoolName(item), posRot, activeState);
}

void ObjectPooler::DisablePooled(std::string_view itemName) {
  auto it = pooledItemsList.find(itemName);
  // An unknown name is passed over without a log entry, unlike in GetPooledObject.
  if (it != pooledItemsList.end()) it->second.DisableAll();
}

void ObjectPooler::DisableAllPooled() {
  for (auto& [name, pool] : pooledItemsList) pool.DisableAll();
}

int32_t ObjectPooler::GetPooledObjectQuantity(std::string_view itemName) const {
  auto it = pooledItemsList.find(itemName);
  return it != pooledItemsList.end() ? it->second.Count() : 0;
}

void ObjectPooler::AddPool(IPoolable& element, int32_t qty, std::function<void(GameObject&)> init) {
  const std::string name = element.name();
  // A repeated name leaves the existing pool alone, its size and init callback included: asking
  // for 5 copies under a name that already has 10 leaves 10.
  if (pooledItemsList.contains(name)) return;
  Template* source = element.GetTemplate();
  if (source == nullptr) {
    Debug::LogError("Pool " + name + " cannot be made: its element gives no template");
    return;
  }
  PoolItem item;
  item.amountToPool = qty;
  item.shouldExpand = true;
  item.itemName = name;
  item.objectToPool = Ref<Template>(source);
  item._templateSwitchedOff = true;
  // Set before PopulatePool below, so that the first qty copies are initialised as well as those
  // made when the pool grows.
  item.InstanceInitCallback = std::move(init);
  auto [it, added] = pooledItemsList.try_emplace(name, std::move(item));
  it->second.PopulatePool();
}

CANTOSS_TYPE(ObjectPooler) {
  t.Base<Component>();
  t.Field("itemsToPool", &ObjectPooler::itemsToPool);
}

}  // namespace cantoss
