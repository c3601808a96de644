/*
 * Reads, raises and stores the level number in the global variable "CurrentLevel", and supplies a
 * condition telling whether the level table still has a record to play. The condition asks
 * LevelsData, which reads the variable "level", not the one raised here.
 */
#include "match/levels/LevelsManager.h"

#include <limits>

#include "match/levels/LevelsData.h"
#include "platform/engine/Registration.h"
#include "platform/script/VariablesManager.h"

namespace cantoss {

int32_t LevelsManager::CurrentLevel() {
  return LevelNumberFromStored("CurrentLevel", script::VariablesManager::GetGlobal("CurrentLevel"), true);
}

void LevelsManager::SetCurrentLevel(int32_t level) { script::VariablesManager::SetGlobal("CurrentLevel", level); }

int32_t LevelsManager::NextLevel(int32_t level) {
  // One more would wrap to a negative number.
  return level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
}

void LevelsManager::IncreaseLevel() {
  SetCurrentLevel(NextLevel(CurrentLevel()));
  // Comes after the store, so listeners that ask for CurrentLevel get the new number. It also
  // fires at the int32 limit, where the number stays the same.
  onLevelChanged.Invoke();
}

bool ConditionIsNotMaxLevel::Check(GameObject* /*target*/) {
  const LevelsData* data = levelsData.get();
  // With 5 levels, index 4 passes and 5 does not.
  return data != nullptr && data->CurrentLevel() < data->LevelsCount();
}

std::string ConditionIsNotMaxLevel::Validate() const {
  return levelsData ? std::string() : std::string("levelsData is not set");
}

CANTOSS_TYPE(LevelsManager) {
  t.Base<Component>();
  t.Field("onLevelChanged", &LevelsManager::onLevelChanged);
  t.Method("IncreaseLevel", &LevelsManager::IncreaseLevel);
}

CANTOSS_TYPE(ConditionIsNotMaxLevel) {
  t.Base<script::Condition>();
  t.Field("levelsData", &ConditionIsNotMaxLevel::levelsData);
}

}  // namespace cantoss
