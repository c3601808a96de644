/*
 * Answers questions about upgrades by key from the asset, and announces purchase attempts. It
 * stores no levels or prices of its own, so each answer reflects the stored level at the time of
 * the call. A purchase runs first and the event follows, so listeners that ask the manager again
 * get the new figures.
 */
#include "economy/upgrades/UpgradesManager.h"

#include "platform/engine/Registration.h"

namespace cantoss {

// The shared look-up for values, levels and purchases: an unset asset and an unknown key both come
// back as nullptr, which the callers turn into 0 or false.
const UpgradeTypeData* UpgradesManager::Find(std::string_view key) const {
  const UpgradesData* data = upgradesData.get();
  return data != nullptr ? data->GetUpgrade(key) : nullptr;
}

float UpgradesManager::GetUpgradeValue(std::string_view key) const {
  const UpgradeTypeData* type = Find(key);
  return type != nullptr ? type->GetCurrentLevelAmount() : 0.0f;
}

float UpgradesManager::GetUpgradeAmount(std::string_view upgradeName) const { return GetUpgradeValue(upgradeName); }

int32_t UpgradesManager::GetUpgradePrice(std::string_view upgradeName) const {
  const UpgradesData* data = upgradesData.get();
  return data != nullptr ? data->GetCarWeaponUpgradePrice(upgradeName) : 0;
}

int32_t UpgradesManager::GetUpgradeLevel(std::string_view upgradeName) const {
  const UpgradeTypeData* type = Find(upgradeName);
  return type != nullptr ? type->CurrentLevel() : 0;
}

bool UpgradesManager::TryPurchaseUpgrade(std::string_view upgradeName) {
  const UpgradeTypeData* type = Find(upgradeName);
  const bool bought = type != nullptr && type->PurchaseUpgrade();
  // Must stay after the purchase. Sent earlier, it would make listeners show the old level and
  // price.
  TriggerOnUpgradeEvent(upgradeName);
  return bought;
}

// Buys nothing and changes no level, so it can also be called alone to resend the current figures.
// An unknown key is sent with amount 0 and level 0.
void UpgradesManager::TriggerOnUpgradeEvent(std::string_view upgradeName) {
  // With no listeners the stored level is not read at all.
  if (OnUpgraded.empty()) return;
  // One read of the stored level serves both figures (a read is a database look-up).
  const UpgradeTypeData* type = Find(upgradeName);
  const int32_t level = type != nullptr ? type->CurrentLevel() : 0;
  OnUpgraded.Invoke(std::string(upgradeName), type != nullptr ? type->AmountAtLevel(level) : 0.0f, level);
}

bool UpgradesManager::NewUpgradeAvailable() const {
  const UpgradesData* data = upgradesData.get();
  return data != nullptr && data->CheckIfUpgradesAreAvailableForPurchase();
}

CANTOSS_TYPE(UpgradesManager) {
  t.Field("upgradesData", &UpgradesManager::upgradesData);
  t.Field("OnUpgraded", &UpgradesManager::OnUpgraded);
  t.Method("TryPurchaseUpgrade", &UpgradesManager::TryPurchaseUpgrade);
  t.Method("TriggerOnUpgradeEvent", &UpgradesManager::TriggerOnUpgradeEvent);
}

}  // namespace cantoss
