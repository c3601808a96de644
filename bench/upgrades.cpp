// What a purchase in the shop costs, against the stored-settings writes it is made of.
//   SettingsWrite        one SetInt on a real database file: the unit of comparison.
//   PurchaseFullShop     TryPurchaseUpgrade on the shipped upgrades with a shop button per
//                        type (three labels each) and the match's driven tuning values
//                        listening: the debit and the level write (two SettingsWrite),
//                        then every button and every driven value refreshed.
//   RefreshFullShop      the refresh alone (TriggerOnUpgradeEvent): what the listeners add.
// Target: PurchaseFullShop under two SettingsWrite plus 20 us, that is RefreshFullShop and
// the reads of the purchase within 20 us. The database lives in a fresh folder under $TMPDIR.
#include <benchmark/benchmark.h>

#include <string>

#include "SettingsSceneBench.h"
#include "economy/currency/CurrencyController.h"
#include "economy/upgrades/UpgradesManager.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"

namespace cantoss {
namespace {

// The shipped upgrades with a shop button per type (three labels each) and the match's
// driven tuning values listening.
std::string ShopScene() {
  std::string objects = R"({"objects": [
    {"name": "Currency", "components": [{"type": "CurrencyController"}]},
    {"name": "Upgrades", "components": [{"type": "UpgradesManager", "upgradesData": "data/upgrades.json"},
      {"type": "UpgradesController", "driveableProperty": {"fields": [
        {"target": "data/tuning/winnings_multiplier.json", "fieldPath": "Value", "upgradeKeyName": "UpgradeWinnings"},
        {"target": "data/tuning/opponent_fan.json", "fieldPath": "Value", "upgradeKeyName": "UpgradeOpponentFan"},
        {"target": "data/tuning/weekly_salary_bonus.json", "fieldPath": "Value", "upgradeKeyName": "UpgradeWeeklySalary", "IsInteger": true}]}}]})";
  const char* keys[] = {"UpgradeWinnings", "UpgradeOpponentFan", "UpgradeSteadyHand", "UpgradeWeeklySalary"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    objects += R"(, {"id": "a)" + n + R"(", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
      {"id": "p)" + n + R"(", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
      {"id": "l)" + n + R"(", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
      {"components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "UpgradeUIController", "upgradeName": ")" +
               keys[i] + R"(", "upgradeCurrentAmountText": "@a)" + n + R"(", "currentUpgradePriceText": "@p)" + n +
               R"(", "currentLevelText": "@l)" + n + R"("}]})";
  }
  return objects + "]}";
}

class UpgradesBench {
 public:
  UpgradesBench() : _scene("upgrades", ShopScene()) {
    if (!_scene.error().empty()) return;
    _manager = UpgradesManager::Instance();
    if (_manager == nullptr || CurrencyController::Instance() == nullptr) _scene.Fail("no upgrades manager or currency");
  }

  const std::string& error() const { return _scene.error(); }
  UpgradesManager& manager() { return *_manager; }

 private:
  SettingsSceneBench _scene;
  UpgradesManager* _manager = nullptr;
};

void SettingsWrite(benchmark::State& state) {
  UpgradesBench bench;
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  int32_t level = 0;
  for (auto _ : state) settings::Settings::SetInt("UpgradeWinnings", ++level);
}
BENCHMARK(SettingsWrite)->Repetitions(5)->ReportAggregatesOnly(true);

void PurchaseFullShop(benchmark::State& state) {
  UpgradesBench bench;
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  // Enough for every purchase of the run: past the last level a price holds at its last key.
  CurrencyController::Instance()->SetCurrentMoney(2147483647);
  for (auto _ : state) {
    if (!bench.manager().TryPurchaseUpgrade("UpgradeWinnings")) return state.SkipWithError("the purchase failed");
  }
  state.counters["level"] = bench.manager().GetUpgradeLevel("UpgradeWinnings");
}
BENCHMARK(PurchaseFullShop)->Repetitions(5)->ReportAggregatesOnly(true);

void RefreshFullShop(benchmark::State& state) {
  UpgradesBench bench;
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  for (auto _ : state) bench.manager().TriggerOnUpgradeEvent("UpgradeWinnings");
}
BENCHMARK(RefreshFullShop)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
