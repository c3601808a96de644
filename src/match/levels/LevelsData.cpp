/*
 * Turns the global variable "level" into a record of the level table, and refuses tables and
 * records that no match could be played from. Stored values pass through LevelNumberFromStored,
 * which reduces what it cannot use to 0, so the lookups have only the upper end to guard. The
 * checks are tied to their types in the registrations at the end. Nothing is cached between
 * queries: two calls can give different answers if the variable changes in between.
 */
#include "match/levels/LevelsData.h"

#include <cmath>
#include <limits>
#include <map>

#include "match/levels/TemplateRefCheck.h"
#include "platform/engine/FieldCheck.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"
#include "platform/script/VariablesManager.h"
#include "services/Extensions.h"

namespace cantoss {

int32_t LevelNumberFromStored(std::string_view name, const script::VariableValue& stored, bool roundHalfEven) {
  std::string fault;
  int32_t level = 0;
  // Null gives level 0 without a log entry, unlike the other values that cannot be used.
  if (stored.isNull()) return 0;
  if (stored.type() == script::VariableType::Int) {
    level = stored.AsInt();
    if (level < 0) fault = "negative";
  } else if (stored.type() == script::VariableType::Float) {
    const double v = stored.AsFloat();
    // With the default rounding mode nearbyint takes 2.5 to 2 and 3.5 to 4. Truncation takes -0.7
    // to -0, which is not below 0 and so passes as level 0; rounding makes it -1, which is
    // refused.
    const double whole = roundHalfEven ? std::nearbyint(v) : std::trunc(v);
    // This test has to come first: NaN fails both range comparisons below and would reach the
    // conversion to an integer, which is undefined for it.
    if (!std::isfinite(v)) fault = "not a finite number";
    else if (whole < 0) fault = "negative";
    else if (whole > static_cast<double>(std::numeric_limits<int32_t>::max())) fault = "beyond the integer range";
    else level = roundHalfEven ? stored.AsInt() : static_cast<int32_t>(whole);
  } else {
    fault = "not a number";
  }
  if (fault.empty()) return level;
  // Read at every use: said once per name and value, not once a frame.
  static std::map<std::string, std::string, std::less<>> said;
  const std::string text = stored.ToString();
  if (auto it = said.find(name); it == said.end() || it->second != text) {
    said[std::string(name)] = text;
    Debug::LogError("The stored \"" + std::string(name) + "\" (" + text + ") is " + fault + "; level 0 is played");
  }
  return 0;
}

int32_t LevelsData::CurrentLevel() const {
  return LevelNumberFromStored("level", script::VariablesManager::GetGlobal("level"), false);
}

bool LevelsData::HasUnlockAvailable(const Data& record) const {
  // Past the end GetCurrentLevelData hands out a random record, whose own unlock flag may well be
  // set; this test keeps such a replay from unlocking anything.
  if (SurpassedMaxLevel()) return false;
  return record.NextLevelShouldUnlock;
}

const LevelsData::Data& LevelsData::GetCurrentLevelData() const {
  if (levels.empty()) {
    // Static, because the caller receives a reference that must outlive this call.
    static const Data kEmpty;
    Debug::LogError("The level table " + assetPath() + " has no levels");
    return kEmpty;
  }
  // Read once, so that the bound test and the index use the same number. With 5 levels, 4 picks
  // the last record and 5 draws one. Each call draws anew, so code that needs one record
  // throughout must keep the one it got.
  const int32_t level = CurrentLevel();
  // CurrentLevel is never negative (a bad stored value reads as 0).
  if (level >= LevelsCount()) return Extensions::PickRandom(levels);
  return levels[static_cast<size_t>(level)];
}

namespace {

// What one level record needs for a match to be played through: prizes to spawn, at least
// one slot, and no more slots than prizes.
std::string CheckLevel(const LevelsData::Data& level) {
  if (level.PrizeTypes.empty()) return "PrizeTypes: a level needs at least one prize";
  if (std::string e = check::Within("ItemSpawnCount", level.ItemSpawnCount, 1, kMaxPrizesPerLevel); !e.empty()) return e;
  // Three kinds with an ItemSpawnCount of 4 spawn 12 prizes when duplicates are allowed, otherwise
  // 3.
  const int64_t spawned = static_cast<int64_t>(level.PrizeTypes.size()) * level.CopiesPerPrize();
  if (spawned > kMaxPrizesPerLevel) {
    return "ItemSpawnCount: the level would spawn " + std::to_string(spawned) + " prizes, more than " +
           std::to_string(kMaxPrizesPerLevel);
  }
  if (std::string e = check::AtLeast("PrizeSlotCount", level.PrizeSlotCount, 1); !e.empty()) return e;
  if (level.PrizeSlotCount > spawned) {
    return "PrizeSlotCount: " + std::to_string(level.PrizeSlotCount) + " slots to fill, but the level spawns only " +
           std::to_string(spawned) + (spawned == 1 ? " prize" : " prizes");
  }
  // The template may be left unnamed only when the level unlocks nothing; a name that is given is
  // checked in either case.
  return CheckTemplateRef("PrizeToUnlock", level.PrizeToUnlock, level.NextLevelShouldUnlock);
}

std::string CheckTable(const LevelsData& table) {
  if (table.levels.empty()) return "levels: the table needs at least one level";
  return {};
}

}  // namespace

using LevelsDataData = LevelsData::Data;

CANTOSS_TYPE(LevelsDataData) {
  t.Check(&CheckLevel);
  t.Field("AllowDuplicates", &LevelsData::Data::AllowDuplicates);
  t.Field("PrizeTypes", &LevelsData::Data::PrizeTypes);
  t.Field("ItemSpawnCount", &LevelsData::Data::ItemSpawnCount);
  t.Field("PrizeSlotCount", &LevelsData::Data::PrizeSlotCount);
  t.Field("PrizeToUnlock", &LevelsData::Data::PrizeToUnlock);
  t.Field("NextLevelShouldUnlock", &LevelsData::Data::NextLevelShouldUnlock);
  t.Field("BoxAdjustedLocalScale", &LevelsData::Data::BoxAdjustedLocalScale);
  t.Field("LocalPositionBoxAdjusted", &LevelsData::Data::LocalPositionBoxAdjusted);
}

CANTOSS_TYPE(LevelsData) {
  t.Field("levels", &LevelsData::levels);
  t.Check(&CheckTable);
}

}  // namespace cantoss
