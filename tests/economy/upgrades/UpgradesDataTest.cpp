// Prices, amounts and purchases of the upgrade types, and what the asset refuses at load.
#include <cmath>
#include <fstream>
#include <limits>

#include "UpgradesFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/settings/Settings.h"

namespace cantoss {
namespace {

using settings::Settings;

// Tests upgrades from the single type up to the asset file. A type's level is stored in the
// settings under its levelKey, and price and amount are read from its curves at level /
// maxUpgradeLevels, then rounded where required. The UpgradesTest cases build types in code and
// buy through the manager, which takes the price from the currency controller, raises the level
// and tells its listeners. The UpgradesAssetTest cases go through the loader instead, first with
// small JSON files written for each case and then with the shipped asset.
TEST_F(UpgradesTest, PricesRoundHalfToEvenAndNeverGoNegativeOrPastTheInt32Range) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float curve;
    int32_t price;
  } cases[] = {
      {2.5f, 2}, {3.5f, 4}, {10.5f, 10}, {11.5f, 12}, {10.4f, 10}, {10.6f, 11},
      // A negative debit would credit money.
      {-0.4f, 0}, {-3.5f, 0}, {-1e12f, 0},
      // Nothing a balance reaches, rather than the undefined conversion of these.
      {3e9f, 2147483647}, {inf, 2147483647}, {std::nanf(""), 2147483647},
  };
  Load({}, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curve);
    UpgradeTypeData type = Linear("UpgradeTest", 0, 0, 0, 0);
    // Both keys hold the same value, so the curve is flat and the price tests rounding and
    // clamping alone, whatever the level.
    type.upgradePriceCurve = AnimationCurve({Keyframe(0, c.curve), Keyframe(1, c.curve)});
    EXPECT_EQ(type.GetCurrentUpgradePrice(), c.price);
  }
}

TEST_F(UpgradesTest, WholeAmountsRoundHalfToEvenAndAnAmountThatIsNotFiniteStaysAsItIs) {
  const struct {
    float curve;
    bool isInteger;
    float amount;
  } cases[] = {
      {2.5f, true, 2}, {3.5f, true, 4}, {2.9f, true, 3}, {2.9f, false, 2.9f},
      {-1.5f, true, -2}, {3e9f, true, 3e9f}, {16777215.0f, true, 16777215.0f},
  };
  Load({}, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curve);
    UpgradeTypeData type = Linear("UpgradeTest", 0, 0, c.curve, c.curve);
    type.isInteger = c.isInteger;
    // Unlike prices, amounts may be negative: -1.5 gives -2. 3e9 must survive, so rounding can't
    // pass through int32. 16777215 catches rounding by adding 0.5: that sum has no exact float and
    // becomes 16777216.
    EXPECT_EQ(type.GetCurrentLevelAmount(), c.amount);
  }
  UpgradeTypeData nan = Linear("UpgradeTest", 0, 0, std::nanf(""), std::nanf(""));
  nan.isInteger = true;
  // NaN is unequal to itself, so this case can't sit in the table above with its EXPECT_EQ.
  EXPECT_TRUE(std::isnan(nan.GetCurrentLevelAmount()));
}

TEST_F(UpgradesTest, APurchasePaysTheCurrentPriceRaisesTheStoredLevelAndReadsTheCurvesOneStepOn) {
  UpgradesManager& manager = Load({Linear("UpgradeSpeed", 100, 200, 1, 2)}, 100);
  EXPECT_EQ(manager.GetUpgradePrice("UpgradeSpeed"), 100);
  // A balance equal to the price buys, and leaves nothing.
  EXPECT_TRUE(manager.TryPurchaseUpgrade("UpgradeSpeed"));
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(Settings::GetInt("UpgradeSpeed"), 1);
  EXPECT_EQ(manager.GetUpgradeLevel("UpgradeSpeed"), 1);
  EXPECT_EQ(manager.GetUpgradePrice("UpgradeSpeed"), 110);  // read at 1 / 10
  EXPECT_FLOAT_EQ(manager.GetUpgradeValue("UpgradeSpeed"), 1.1f);
  ASSERT_EQ(upgrades.size(), 1u);
  EXPECT_EQ(upgrades[0].key, "UpgradeSpeed");
  // Listeners get the amount and level that hold after the purchase, not those the player had when
  // paying.
  EXPECT_FLOAT_EQ(upgrades[0].amount, 1.1f);
  EXPECT_EQ(upgrades[0].level, 1);

  // Unaffordable: nothing changes, and the listeners still hear of the attempt.
  EXPECT_FALSE(manager.TryPurchaseUpgrade("UpgradeSpeed"));
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(manager.GetUpgradeLevel("UpgradeSpeed"), 1);
  ASSERT_EQ(upgrades.size(), 2u);
  EXPECT_EQ(upgrades[1].level, 1);

  // Levels are not capped: past the maximum the curves hold their last key.
  Settings::SetInt("UpgradeSpeed", 12);
  EXPECT_EQ(manager.GetUpgradePrice("UpgradeSpeed"), 200);
  EXPECT_FLOAT_EQ(manager.GetUpgradeAmount("UpgradeSpeed"), 2.0f);
}

TEST_F(UpgradesTest, KeysNotInTheAssetAnswerZeroAndBuyNothing) {
  // The known type is free and has amount 5, so zeros below can only come from the missing key. A
  // price of 0 must not make an unknown key purchasable.
  UpgradesManager& manager = Load({Linear("UpgradeSpeed", 0, 0, 5, 5)}, 1000);
  EXPECT_EQ(manager.GetUpgradeValue("UpgradeNone"), 0.0f);
  EXPECT_EQ(manager.GetUpgradePrice("UpgradeNone"), 0);
  EXPECT_FALSE(data->PurchaseCarUpgradeForWeapon("UpgradeNone"));
  EXPECT_FALSE(manager.TryPurchaseUpgrade("UpgradeNone"));
  EXPECT_EQ(Balance(), 1000);
  EXPECT_FALSE(Settings::HasKey("UpgradeNone"));
}

TEST_F(UpgradesTest, TheFirstTypeOfAKeyWinsAndBothShareItsStoredLevel) {
  UpgradesManager& manager = Load({Linear("UpgradeSpeed", 10, 10, 1, 1), Linear("UpgradeSpeed", 20, 20, 9, 9)}, 1000);
  EXPECT_EQ(data->GetUpgrades().size(), 1u);
  EXPECT_EQ(manager.GetUpgradePrice("UpgradeSpeed"), 10);
  EXPECT_TRUE(manager.TryPurchaseUpgrade("UpgradeSpeed"));
  // The second entry is hidden from lookups by key, but it reads its level from the same setting,
  // so the first entry's purchase shows here.
  EXPECT_EQ(data->upgradeDataList[1].CurrentLevel(), 1);
}

TEST_F(UpgradesTest, AnUpgradeIsAvailableWhenSomePriceIsAtOrBelowTheBalance) {
  Load({Linear("UpgradeA", 300, 300, 1, 1), Linear("UpgradeB", 250, 250, 1, 1)}, 250);
  EXPECT_TRUE(UpgradesManager::Instance()->NewUpgradeAvailable());
  CurrencyController::Instance()->SetCurrentMoney(249);
  EXPECT_FALSE(data->CheckIfUpgradesAreAvailableForPurchase());
  data->upgradeDataList.clear();
  // Lookups go through a dictionary derived from the list, so a change made directly to the list
  // needs this call before the next query.
  data->RebuildDictionary();
  CurrencyController::Instance()->SetCurrentMoney(100000);
  EXPECT_FALSE(data->CheckIfUpgradesAreAvailableForPurchase());
}

// The asset as the loader reads it from a file.
class UpgradesAssetTest : public testing::StoredSettingsTest {
 protected:
  // types is raw JSON for the list's elements. Returns the loader's error, or an empty string when
  // the asset loads.
  std::string LoadError(const std::string& types) {
    const std::string path = dataDir().File("upgrades.json");
    std::ofstream(path) << R"({"type": "UpgradesData", "upgradeDataList": [)" + types + "]}";
    Application::SetAssetsPath(dataDir().path());
    std::string error;
    const DataAsset* asset = Resources::LoadAsset("upgrades.json", TypeRegistry::Get().Find(typeid(UpgradesData)), &error);
    // Every case reuses the same file name, so the asset must be dropped or a later case could get
    // the earlier one. From here on asset is compared with null, never dereferenced.
    Resources::UnloadAll();
    if (asset == nullptr && error.empty()) return "no asset and no error";
    return error;
  }
};

// A level is stored directly under its levelKey, so a key in use elsewhere would let a purchase
// overwrite that other setting. The first case also shows that a curve may be a list of points or
// one plain number.
TEST_F(UpgradesAssetTest, ATypeThatCannotWorkOrTakesAKeyAnotherPartOwnsIsRefusedAtLoad) {
  const struct {
    const char* type;
    const char* error;  // "" loads
  } cases[] = {
      {R"({"levelKey": "UpgradeSpeed", "maxUpgradeLevels": 4, "amountCurve": [[0, 1], [1, 2]], "upgradePriceCurve": 50})", ""},
      {R"({"levelKey": "UpgradeSpeed", "maxUpgradeLevels": 0})", "maxUpgradeLevels: must be positive, got 0"},
      {R"({"levelKey": "UpgradeSpeed", "maxUpgradeLevels": -3})", "maxUpgradeLevels: must be positive, got -3"},
      {R"({"levelKey": "Money"})", "\"Money\" is a stored-settings key another part of the game owns"},
      {R"({"levelKey": "TotalRevenue"})", "\"TotalRevenue\" is a stored-settings key"},
      {R"({"levelKey": "NoAds"})", "\"NoAds\" is a stored-settings key"},
      {R"({"levelKey": "UserLanguage"})", "\"UserLanguage\" is a stored-settings key"},
      {R"({"levelKey": ""})", "levelKey: must name"},
      {R"({"levelKey": "UpgradeSpeed", "maxUpgradeLevels": 2.5})", "maxUpgradeLevels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string error = LoadError(c.type);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find("upgrades.json"), std::string::npos) << error;
    }
  }
}

TEST_F(UpgradesAssetTest, TheShippedTypesStartCheapAndGrowDearer) {
  const auto* shipped = dynamic_cast<const UpgradesData*>(
      Resources::LoadAsset("data/upgrades.json", TypeRegistry::Get().Find(typeid(UpgradesData))));
  ASSERT_NE(shipped, nullptr);
  ASSERT_GE(shipped->GetUpgrades().size(), 3u);
  for (const auto& [key, type] : shipped->GetUpgrades()) {
    SCOPED_TRACE(key);
    const int32_t max = type->maxUpgradeLevels;
    // Each level dearer than the last, and the second half's steps larger than the first's.
    for (int32_t level = 1; level < max; ++level) EXPECT_GT(type->PriceAtLevel(level), type->PriceAtLevel(level - 1));
    // Evenly spaced prices fail here, because the last step must be strictly larger than the
    // first. A type with a single level would fail as well, since both steps are then the same
    // one.
    EXPECT_GT(type->PriceAtLevel(max) - type->PriceAtLevel(max - 1), type->PriceAtLevel(1) - type->PriceAtLevel(0));
    // Only a difference is required, so an upgrade may lower its amount as it grows.
    EXPECT_NE(type->AmountAtLevel(max), type->AmountAtLevel(0));
  }
}

}  // namespace
}  // namespace cantoss
