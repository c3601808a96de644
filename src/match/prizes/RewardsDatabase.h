#pragma once
// The catalogue of prize kinds: for each prize ID, the object template to instantiate and
// the prize's base value. The prize manager spawns a level's prizes from it.
//
//   {"type": "RewardsDatabase", "rewards": [
//     {"ID": "duck", "RewardTemplate": {"templateName": "templates/prizes/duck.json"}, "ItemValue": 25}]}
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/math/Math.h"
#include "services/pools/TemplateRef.h"

namespace cantoss {

class Prize;

// One prize kind.
struct RewardData {
  using CantossSerializable = void;
  // Referenced by a level's PrizeTypes; compared exactly (case counts).
  std::string ID;
  // The prize object; its root carries a Prize.
  TemplateRef RewardTemplate;
  // Base value in wealth (dollars).
  int32_t ItemValue = 0;
};

class RewardsDatabase : public DataAsset {
 public:
  // In authored order; the first record with an ID wins.
  std::vector<RewardData> rewards;

  // A new prize of kind id at worldPosition, its value taken from the record; nullptr for
  // an ID no record carries (quietly) or a template without a Prize (logged).
  Prize* SpawnPrize(const std::string& id, Vector3 worldPosition) const;
  // The same with the template's own placement.
  Prize* SpawnPrize(const std::string& id) const;

  // The first record with that ID, or nullptr.
  const RewardData* Find(const std::string& id) const;

 private:
  Prize* Adopt(GameObject* copy, const RewardData& record) const;
};

}  // namespace cantoss
