#pragma once
// The designers' upgrade types: a level per type in the stored settings (under its
// levelKey), and two curves read at level / maxUpgradeLevels: the amount the upgrade gives
// and the price of the next level. Levels only grow and are not capped: past the maximum
// the curves answer with their after-last-key behaviour.
//
//   {"type": "UpgradesData", "upgradeDataList": [
//     {"levelKey": "UpgradeAimSteadiness", "name": "Steady hand", "maxUpgradeLevels": 10,
//      "amountCurve": [[0, 0], [1, 0.6]], "upgradePriceCurve": [[0, 100], [1, 2400]]}]}
//
// Load refuses a type whose maxUpgradeLevels is not positive and a levelKey that another
// part of the game stores under (the balance, the revenue, the no-ads flag, the language).
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/math/AnimationCurve.h"

namespace cantoss {

struct UpgradeTypeData {
  using CantossSerializable = void;

  std::string levelKey;
  std::string name;
  bool isInteger = false;
  AnimationCurve amountCurve;
  AnimationCurve upgradePriceCurve;
  int32_t maxUpgradeLevels = 10;

  // The stored level, 0 when none is stored; a write stores the value as given.
  int32_t CurrentLevel() const;
  void SetCurrentLevel(int32_t level) const;

  // amountCurve at the current level, rounded half to even when isInteger.
  float GetCurrentLevelAmount() const;
  // upgradePriceCurve at the current level, rounded half to even. A price below 0 costs 0
  // (a negative debit would credit money); one past the int32 range, or not a number,
  // costs 2147483647, which no balance reaches.
  int32_t GetCurrentUpgradePrice() const;
  // Pays the current price through the scene's currency and raises the level by one;
  // false (level unchanged) when the balance does not cover it or no currency is there.
  bool PurchaseUpgrade() const;
  // The same two at any level (the designers' tables); the current ones are these at
  // CurrentLevel().
  float AmountAtLevel(int32_t level) const;
  int32_t PriceAtLevel(int32_t level) const;
  // One level up without paying.
  void Upgrade() const;
  bool IsName(std::string_view carName) const { return name == carName; }

  const std::string& Name() const { return name; }
  bool IsInteger() const { return isInteger; }
  const std::string& LevelKey() const { return levelKey; }

 private:
  float CurveInput(int32_t level) const;
};

// Rounds to the nearest integer, ties to even, in the int32 range; a NaN gives nullopt.
std::optional<int64_t> RoundHalfEven(float value);

class UpgradesData : public DataAsset {
 public:
  std::vector<UpgradeTypeData> upgradeDataList;

  // Keys that other parts of the game store their own values under.
  static constexpr std::string_view kReservedKeys[] = {"Money", "TotalRevenue", "NoAds", "UserLanguage"};

  bool UpgradeExists(std::string_view key) const { return GetUpgrade(key) != nullptr; }
  // (levelKey, type) in list order, the first of each key.
  std::vector<std::pair<std::string, const UpgradeTypeData*>> GetUpgrades() const;
  const UpgradeTypeData* GetUpgrade(std::string_view key) const;
  bool PurchaseCarUpgradeForWeapon(std::string_view upgradeKey) const;
  int32_t GetCarWeaponUpgradePrice(std::string_view upgradeKey) const;
  // True when some type's current price is at or below the balance.
  bool CheckIfUpgradesAreAvailableForPurchase() const;

  // Refills the key map from the list, the first type of a key winning. Runs by itself on
  // the first look-up; code that edits the list calls it.
  void RebuildDictionary() const;

 private:
  mutable std::unordered_map<std::string, size_t> _upgradeKeynameDictionary;
  mutable bool _dictionaryBuilt = false;
};

}  // namespace cantoss
