#include "services/pools/PoolItem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss {

std::string PoolName(ObjectPoolItems item) {
  for (const auto& m : EnumInfo<ObjectPoolItems>::Members()) {
    if (m.value == item) return std::string(m.name);
  }
  return std::to_string(static_cast<int>(item));
}

GameObject* PoolItem::MakeCopy() {
  const Template* source = objectToPool.get();
  if (source == nullptr) {
    Debug::LogError("Pool " + itemName + " has no template to copy; it makes no copies");
    return nullptr;
  }
  if (!_templateSwitchedOff) return Instantiate(*source);
  // Built under a switched-off parent, so no hook of the copy runs, then switched off
  // itself and moved to the scene root: exactly a copy of a switched-off template.
  GameObject& shelf = GameObject::Create("PoolShelf");
  shelf.SetActive(false);
  GameObject* copy = Instantiate(*source, &shelf.transform(), false);
  if (copy != nullptr) {
    copy->SetActive(false);
    copy->transform().SetParent(nullptr, true);
  }
  Destroy(&shelf);
  return copy;
}

void PoolItem::PopulatePool() {
  int32_t amount = amountToPool;
  if (amount > kMaxCopiesPerFill) {
    Debug::LogError("Pool " + itemName + " asks for " + std::to_string(amount) + " copies; it is filled with " +
                    std::to_string(kMaxCopiesPerFill));
    amount = kMaxCopiesPerFill;
  }
  for (int32_t i = 0; i < amount; ++i) {
    GameObject* copy = MakeCopy();
    if (copy == nullptr) return;  // the reason is in the log; one line is enough
    if (InstanceInitCallback) InstanceInitCallback(*copy);
    copy->SetActive(false);
    _pool.emplace_back(copy);
  }
}

GameObject* PoolItem::GetObject(bool activeState) {
  for (const Ref<GameObject>& ref : _pool) {
    GameObject* go = ref.get();
    // A copy destroyed by someone else is never handed out.
    if (go == nullptr || go->isDestroying() || go->activeInHierarchy()) continue;
    go->SetActive(activeState);
    return go;
  }
  if (!shouldExpand) return nullptr;
  GameObject* copy = MakeCopy();
  if (copy == nullptr) return nullptr;
  if (InstanceInitCallback) InstanceInitCallback(*copy);
  copy->SetActive(activeState);
  _pool.emplace_back(copy);
  return copy;
}

void PoolItem::DisableAll() {
  for (const Ref<GameObject>& ref : _pool) {
    GameObject* go = ref.get();
    if (go != nullptr && go->activeInHierarchy()) go->SetActive(false);
  }
}

CANTOSS_TYPE(PoolItem) {
  t.Field("itemName", &PoolItem::itemName);
  t.Field("objectToPool", &PoolItem::objectToPool);
  t.Field("amountToPool", &PoolItem::amountToPool);
  t.Field("shouldExpand", &PoolItem::shouldExpand);
  t.Enum<ObjectPoolItems>({{"LandEffect", 0}, {"LoopAudioSource", 1}, {"DeadEffect", 2}});
}

}  // namespace cantoss
