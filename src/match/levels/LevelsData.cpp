#include "match/levels/LevelsData.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/script/VariablesManager.h"
#include "services/Extensions.h"

namespace cantoss {

int32_t LevelsData::CurrentLevel() const {
  const float level = script::VariablesManager::GetGlobal("level").AsFloat();
  return static_cast<int32_t>(level);
}

bool LevelsData::HasUnlockAvailable(const Data& record) const {
  if (SurpassedMaxLevel()) return false;
  return record.NextLevelShouldUnlock;
}

const LevelsData::Data& LevelsData::GetCurrentLevelData() const {
  if (levels.empty()) {
    static const Data kEmpty;
    Debug::LogError("The level table " + assetPath() + " has no levels");
    return kEmpty;
  }
  if (SurpassedMaxLevel()) return Extensions::PickRandom(levels);
  return levels[static_cast<size_t>(CurrentLevel())];
}

using LevelsDataData = LevelsData::Data;

CANTOSS_TYPE(LevelsDataData) {
  t.Field("AllowDuplicates", &LevelsData::Data::AllowDuplicates);
  t.Field("PrizeTypes", &LevelsData::Data::PrizeTypes);
  t.Field("ItemSpawnCount", &LevelsData::Data::ItemSpawnCount);
  t.Field("PrizeSlotCount", &LevelsData::Data::PrizeSlotCount);
  t.Field("PrizeToUnlock", &LevelsData::Data::PrizeToUnlock);
  t.Field("NextLevelShouldUnlock", &LevelsData::Data::NextLevelShouldUnlock);
  t.Field("BoxAdjustedLocalScale", &LevelsData::Data::BoxAdjustedLocalScale);
  t.Field("LocalPositionBoxAdjusted", &LevelsData::Data::LocalPositionBoxAdjusted);
}

CANTOSS_TYPE(LevelsData) { t.Field("levels", &LevelsData::levels); }

}  // namespace cantoss
