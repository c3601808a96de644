#pragma once
// The level table: which prizes a match spawns, how many slots setup fills, and whether a
// win unlocks a prize. Indexed by the global variable "level" (read afresh at every use).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/math/Math.h"
#include "services/pools/TemplateRef.h"

namespace cantoss {

namespace script {
class VariableValue;
}

// A stored level number as a whole number: "level" truncated, "CurrentLevel" rounded (halves
// to the even neighbour). A stored value that is not a number, not finite, negative or
// beyond the int32 range reads as 0, and the error is logged (once per name and value): a
// damaged settings file must not stop every start.
int32_t LevelNumberFromStored(std::string_view name, const script::VariableValue& stored, bool roundHalfEven);

// Prizes one level may spawn in all: far beyond what a table's box holds, but a typing
// slip (100000) is refused before it fills memory.
inline constexpr int32_t kMaxPrizesPerLevel = 1000;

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

    // Prizes spawned of each listed kind.
    int32_t CopiesPerPrize() const { return AllowDuplicates ? ItemSpawnCount : 1; }
  };

  std::vector<Data> levels;

  // "level" as a number, truncated toward zero; 0 for a stored value that is no level
  // number (LevelNumberFromStored).
  int32_t CurrentLevel() const;
  int32_t LevelsCount() const { return static_cast<int32_t>(levels.size()); }
  bool SurpassedMaxLevel() const { return CurrentLevel() > LevelsCount() - 1; }
  // False beyond the last level, whatever the record says.
  bool HasUnlockAvailable(const Data& record) const;
  // The current level's record; beyond the last level, one drawn at random. An empty
  // table is refused when the table loads; one made in code gets a default record, and the
  // error in the log.
  const Data& GetCurrentLevelData() const;
};

}  // namespace cantoss
