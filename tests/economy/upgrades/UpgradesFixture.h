#pragma once
// Scene tests of the upgrades: a fresh stored-settings database, a currency controller and
// an upgrades manager over an asset built in code, so each test states its own curves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/currency/CurrencyController.h"
#include "economy/upgrades/UpgradesData.h"
#include "economy/upgrades/UpgradesManager.h"
#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"

namespace cantoss {

class UpgradesTest : public testing::StoredSettingsTest {
 protected:
  // A type whose price and amount are straight lines from level 0 to maxLevels.
  static UpgradeTypeData Linear(std::string key, float price0, float price1, float amount0, float amount1, int32_t maxLevels = 10) {
    UpgradeTypeData type;
    type.levelKey = std::move(key);
    type.name = type.levelKey;
    type.maxUpgradeLevels = maxLevels;
    type.upgradePriceCurve = AnimationCurve::Linear(0, price0, 1, price1);
    type.amountCurve = AnimationCurve::Linear(0, amount0, 1, amount1);
    return type;
  }

  // Loads a scene with the currency (balance given), the manager over these types and
  // whatever more objects are given; upgrades records every OnUpgraded.
  UpgradesManager& Load(std::vector<UpgradeTypeData> types, int32_t balance, const std::string& moreObjects = "") {
    auto asset = std::make_unique<UpgradesData>();
    asset->upgradeDataList = std::move(types);
    data = asset.get();
    Resources::AddAsset("test/upgrades.json", std::move(asset));
    LoadScene(R"({"objects": [{"id": "currency", "components": [{"type": "CurrencyController"}]},
                 {"id": "upgrades", "components": [{"type": "UpgradesManager", "upgradesData": "test/upgrades.json"}]})" +
              moreObjects + "]}");
    CurrencyController::Instance()->SetCurrentMoney(balance);
    UpgradesManager* manager = UpgradesManager::Instance();
    EXPECT_NE(manager, nullptr);
    manager->OnUpgraded.AddListener([this](std::string key, float amount, int32_t level) {
      upgrades.push_back({std::move(key), amount, level});
    });
    return *manager;
  }

  int32_t Balance() const { return CurrencyController::Instance()->CurrentMoney(); }

  struct Raised {
    std::string key;
    float amount;
    int32_t level;
  };
  std::vector<Raised> upgrades;
  UpgradesData* data = nullptr;
};

}  // namespace cantoss
