/*
 * Turns a stored level into an amount and a price, sells levels, and finds upgrade types by key. A
 * type holds no level itself: reads and writes go to Settings under levelKey, which is why even
 * the methods that raise the level are const. The level is scaled to a curve input, the curve is
 * evaluated and the result rounded. UpgradesData keeps a map from key to list index, built on the
 * first look-up, and its by-key methods go through it.
 */
#include "economy/upgrades/UpgradesData.h"

#include <cmath>
#include <limits>

#include "economy/currency/CurrencyController.h"
#include "platform/engine/CurveCodecs.h"
#include "platform/engine/Registration.h"
#include "platform/settings/Settings.h"

namespace cantoss {

using settings::Settings;

// Works from the floor and the fraction above it, which also holds below zero: 2.5 has floor 2,
// even, and stays 2; 3.5 has floor 3, odd, and becomes 4; -2.5 has floor -3, odd, and becomes -2.
// NaN must be caught first, since it fails both range comparisons and would reach the integer
// cast.
std::optional<int64_t> RoundHalfEven(float value) {
  if (std::isnan(value)) return std::nullopt;
  // As a float this literal is 2147483648, the nearest value a float can hold. The comparisons
  // below therefore stop everything that does not fit in int32, and the cast further down stays in
  // range.
  constexpr float kMax = 2147483647.0f;
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  if (value <= -kMax) return std::numeric_limits<int32_t>::min();
  // nearbyint follows the rounding mode, which is round-to-nearest-even unless someone
  // changed it; the explicit form does not depend on that.
  const float lower = std::floor(value);
  const float fraction = value - lower;
  int64_t n = static_cast<int64_t>(lower);
  if (fraction > 0.5f || (fraction == 0.5f && (n % 2 != 0))) ++n;
  return n;
}

int32_t UpgradeTypeData::CurrentLevel() const { return Settings::GetInt(levelKey, 0); }

void UpgradeTypeData::SetCurrentLevel(int32_t level) const { Settings::SetInt(levelKey, level); }

float UpgradeTypeData::CurveInput(int32_t level) const {
  // Load refuses a maximum of 0 or less; a list filled in code may still hold one, and
  // then the curves are read at their start rather than at a division by zero.
  if (maxUpgradeLevels <= 0) return 0.0f;
  // Both sides are converted before dividing, as an integer division would give 0 for each level
  // below the maximum. Level 3 of 10 reads the curves at 0.3, and level 12 of 10 reads them at
  // 1.2.
  return static_cast<float>(level) / static_cast<float>(maxUpgradeLevels);
}

float UpgradeTypeData::GetCurrentLevelAmount() const { return AmountAtLevel(CurrentLevel()); }

int32_t UpgradeTypeData::GetCurrentUpgradePrice() const { return PriceAtLevel(CurrentLevel()); }

float UpgradeTypeData::AmountAtLevel(int32_t level) const {
  const float amount = amountCurve.Evaluate(CurveInput(level));
  // Rounded as a float: no conversion to an integer type, which an amount past its range
  // or not a number would make undefined.
  if (!isInteger || !std::isfinite(amount)) return amount;
  const float lower = std::floor(amount);
  const float fraction = amount - lower;
  // The same tie rule as RoundHalfEven, with fmod as the odd test. For a negative odd floor fmod
  // gives -1, so the test is against 0 and not against 1.
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(lower, 2.0f) != 0.0f)) return lower + 1.0f;
  return lower;
}

int32_t UpgradeTypeData::PriceAtLevel(int32_t level) const {
  const std::optional<int64_t> price = RoundHalfEven(upgradePriceCurve.Evaluate(CurveInput(level)));
  // An empty result means the curve gave NaN. It becomes the highest price rather than 0, so a
  // broken curve does not make the upgrade free.
  if (!price) return std::numeric_limits<int32_t>::max();
  if (*price < 0) return 0;
  // Loses nothing, because RoundHalfEven has already clamped the value to int32.
  return static_cast<int32_t>(*price);
}

bool UpgradeTypeData::PurchaseUpgrade() const {
  // The price depends on the level, so it is read before the level goes up. The debit also comes
  // first: when it is refused, the return leaves the stored level untouched.
  const int32_t price = GetCurrentUpgradePrice();
  CurrencyController* currency = CurrencyController::Instance();
  if (currency == nullptr || !currency->Substract(price)) return false;
  SetCurrentLevel(CurrentLevel() + 1);
  return true;
}

void UpgradeTypeData::Upgrade() const { SetCurrentLevel(CurrentLevel() + 1); }

void UpgradesData::RebuildDictionary() const {
  _upgradeKeynameDictionary.clear();
  for (size_t i = 0; i < upgradeDataList.size(); ++i) {
    // The map stores positions rather than pointers, so it holds no address that a growing list
    // could leave dangling.
    _upgradeKeynameDictionary.emplace(upgradeDataList[i].levelKey, i);  // the first of a key stays
  }
  _dictionaryBuilt = true;
}

// The result points into upgradeDataList, so it must not be kept across a change to that list.
const UpgradeTypeData* UpgradesData::GetUpgrade(std::string_view key) const {
  if (!_dictionaryBuilt) RebuildDictionary();
  auto it = _upgradeKeynameDictionary.find(std::string(key));
  // The range test covers a list that was shortened after the map was built.
  if (it == _upgradeKeynameDictionary.end() || it->second >= upgradeDataList.size()) return nullptr;
  return &upgradeDataList[it->second];
}

std::vector<std::pair<std::string, const UpgradeTypeData*>> UpgradesData::GetUpgrades() const {
  if (!_dictionaryBuilt) RebuildDictionary();
  std::vector<std::pair<std::string, const UpgradeTypeData*>> out;
  for (size_t i = 0; i < upgradeDataList.size(); ++i) {
    auto it = _upgradeKeynameDictionary.find(upgradeDataList[i].levelKey);
    // Keeps an entry only if the map points back at its own position. With keys A, B, A the map
    // holds A at 0 and B at 1, so the third entry is left out.
    if (it != _upgradeKeynameDictionary.end() && it->second == i) out.emplace_back(upgradeDataList[i].levelKey, &upgradeDataList[i]);
  }
  return out;
}

bool UpgradesData::PurchaseCarUpgradeForWeapon(std::string_view upgradeKey) const {
  const UpgradeTypeData* type = GetUpgrade(upgradeKey);
  return type != nullptr && type->PurchaseUpgrade();
}

int32_t UpgradesData::GetCarWeaponUpgradePrice(std::string_view upgradeKey) const {
  const UpgradeTypeData* type = GetUpgrade(upgradeKey);
  return type != nullptr ? type->GetCurrentUpgradePrice() : 0;
}

bool UpgradesData::CheckIfUpgradesAreAvailableForPurchase() const {
  const CurrencyController* currency = CurrencyController::Instance();
  // A missing currency counts as a balance of 0, so only an upgrade priced at 0 can then make the
  // answer true.
  const int32_t balance = currency != nullptr ? currency->CurrentMoney() : 0;
  for (const UpgradeTypeData& type : upgradeDataList) {
    if (type.GetCurrentUpgradePrice() <= balance) return true;
  }
  return false;
}

namespace {

// Returns the first problem found, led by the name of the field at fault, or an empty string when
// there is none.
std::string CheckUpgradeType(const UpgradeTypeData& type) {
  if (type.levelKey.empty()) return "levelKey: must name the stored-settings key of the level, got an empty string";
  for (std::string_view reserved : UpgradesData::kReservedKeys) {
    if (type.levelKey == reserved) {
      return "levelKey: \"" + type.levelKey + "\" is a stored-settings key another part of the game owns";
    }
  }
  if (type.maxUpgradeLevels <= 0) {
    return "maxUpgradeLevels: must be positive, got " + std::to_string(type.maxUpgradeLevels);
  }
  return "";
}

}  // namespace

CANTOSS_TYPE(UpgradeTypeData) {
  t.Check(&CheckUpgradeType);
  t.Field("levelKey", &UpgradeTypeData::levelKey);
  t.Field("name", &UpgradeTypeData::name);
  t.Field("isInteger", &UpgradeTypeData::isInteger);
  t.Field("amountCurve", &UpgradeTypeData::amountCurve);
  t.Field("upgradePriceCurve", &UpgradeTypeData::upgradePriceCurve);
  t.Field("maxUpgradeLevels", &UpgradeTypeData::maxUpgradeLevels);
  // Registered through its accessors because no field stands behind it: a write by this name goes
  // to the stored settings.
  t.Property("CurrentLevel", &UpgradeTypeData::CurrentLevel, &UpgradeTypeData::SetCurrentLevel);
}

CANTOSS_TYPE(UpgradesData) { t.Field("upgradeDataList", &UpgradesData::upgradeDataList); }

}  // namespace cantoss
