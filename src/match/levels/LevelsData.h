#pragma once
// The level table: which prizes a match spawns, how many slots setup fills, and whether a
// win unlocks a prize. Indexed by the global variable "level" (read afresh at every use).
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/math/Math.h"
#include "services/pools/TemplateRef.h"

namespace cantoss {

class LevelsData : public DataAsset {
 public:
  // One level.
  struct Data {
    using CantossSerializable = void;
    // Spawn ItemSpawnCount prizes of each listed kind instead of one.
    bool AllowDuplicates = false;
    // Prize IDs of the rewards database, in spawn order.
    std::vector<std::string> PrizeTypes;
    int32_t ItemSpawnCount = 1;
    // Slots to fill before play starts.
    int32_t PrizeSlotCount = 1;
    // The prize a win on this level unlocks (when NextLevelShouldUnlock).
    TemplateRef PrizeToUnlock;
    bool NextLevelShouldUnlock = false;
    // Placement of the unlocked prize inside its display box.
    Vector3 BoxAdjustedLocalScale = Vector3::one();
    Vector3 LocalPositionBoxAdjusted = Vector3::zero();
  };

  std::vector<Data> levels;

  // "level" as a number, truncated toward zero.
  int32_t CurrentLevel() const;
  int32_t LevelsCount() const { return static_cast<int32_t>(levels.size()); }
  bool SurpassedMaxLevel() const { return CurrentLevel() > LevelsCount() - 1; }
  // False beyond the last level, whatever the record says.
  bool HasUnlockAvailable(const Data& record) const;
  // The current level's record; beyond the last level, one drawn at random. An empty
  // table is a data error: a default record, and the error in the log.
  const Data& GetCurrentLevelData() const;
};

}  // namespace cantoss
