#pragma once
// A pool of ready-made physics objects handed out by item name ("Ball"). At creation each
// entry makes maxQuantity copies of its template and switches them off; a copy joins its
// name's queue whenever it is switched off (its OnDisableEnqueue says so), and SpawnItem
// hands out the one that has waited longest. An empty or unknown queue hands out nothing.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "services/LazySingleton.h"
#include "services/pools/TemplateRef.h"

namespace cantoss {

class ObjectSpawner : public LazySingleton<ObjectSpawner> {
 public:
  // Copies one entry may make: the authored 700 with room to spare, and a slip of the
  // keyboard (7000000) refused at load instead of filling memory.
  static constexpr int32_t kMaxQuantity = 100000;

  struct ObjectsData {
    using CantossSerializable = void;
    int32_t maxQuantity = 700;
    std::string name;
    TemplateRef objectTemplate;
  };

  std::vector<ObjectsData> objectsDataArray;

  void SpawnItem(std::string_view itemName, bool activeState, const Vector3& position, const Quaternion& rotation,
                 const Vector3& velocity);
  void Enqueue(std::string_view itemName, GameObject* object);
  // Objects waiting under itemName (0 for a name without a queue).
  size_t IdleCount(std::string_view itemName) const;

  void Awake() override;

 private:
  std::map<std::string, std::deque<Ref<GameObject>>, std::less<>> _pool;
};

// On a pooled template: gives its object back to the scene's ObjectSpawner each time the
// object is switched off.
class OnDisableEnqueue : public Component {
 public:
  std::string itemName = "Ball";
  void OnDisable() override;
};

}  // namespace cantoss
