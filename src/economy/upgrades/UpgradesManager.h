#pragma once
// The one way into the upgrades for the rest of the game (Instance(), nullptr in a scene
// without one). Every name argument is a type's levelKey. After each purchase attempt,
// paid or not, OnUpgraded tells every shop button and driven value to refresh.
//
// Scene wiring reaches "TryPurchaseUpgrade" (string) and "TriggerOnUpgradeEvent" (string).
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/upgrades/UpgradesData.h"
#include "platform/engine/Event.h"
#include "services/LazySingleton.h"

namespace cantoss {

class UpgradesManager : public LazySingleton<UpgradesManager> {
 public:
  Ref<UpgradesData> upgradesData;
  // (levelKey, amount, level) after every purchase attempt.
  Event<std::string, float, int32_t> OnUpgraded;

  // 0 for a key that is not in the asset (or without an asset).
  float GetUpgradeValue(std::string_view key) const;
  // A key not in the asset answers 0 here too (callers are meant to pass known keys).
  float GetUpgradeAmount(std::string_view upgradeName) const;
  int32_t GetUpgradePrice(std::string_view upgradeName) const;
  int32_t GetUpgradeLevel(std::string_view upgradeName) const;
  bool TryPurchaseUpgrade(std::string_view upgradeName);
  void TriggerOnUpgradeEvent(std::string_view upgradeName);
  bool NewUpgradeAvailable() const;

 private:
  const UpgradeTypeData* Find(std::string_view key) const;
};

}  // namespace cantoss
