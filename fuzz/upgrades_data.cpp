// Loads arbitrary bytes as the upgrades asset, then reads every type's price and amount over
// a range of levels and buys through a manager. Whatever the bytes, loading must not crash or
// hang, a refused file gives an error that names it, and what loads can be sold: positive
// maximum levels, no key that another part of the game stores under, prices never below 0,
// and a purchase that never raises the balance.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzAssets.h"
#include "economy/currency/CurrencyController.h"
#include "economy/upgrades/UpgradesData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/settings/Settings.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = fuzz_assets::MakeFolder("upgrades");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  const auto file = Folder() / "upgrades.json";
  fuzz_assets::Write(file, data, size);
  {
    Engine engine;
    std::string error;
    DataAsset* asset = Resources::LoadAsset("upgrades.json", TypeRegistry::Get().Find(typeid(UpgradesData)), &error);
    if (asset == nullptr && error.find("upgrades.json") == std::string::npos) std::abort();
    if (auto* upgrades = dynamic_cast<UpgradesData*>(asset)) {
      if (engine.LoadSceneFromJson(R"({"objects": [{"components": [{"type": "CurrencyController"}]}]})", "fuzz") != "") {
        std::abort();
      }
      CurrencyController* currency = CurrencyController::Instance();
      for (const UpgradeTypeData& type : upgrades->upgradeDataList) {
        if (type.maxUpgradeLevels <= 0) std::abort();
        for (std::string_view reserved : UpgradesData::kReservedKeys) {
          if (type.levelKey == reserved) std::abort();
        }
        for (int32_t level : {0, 1, type.maxUpgradeLevels / 2, type.maxUpgradeLevels, type.maxUpgradeLevels + 2}) {
          if (type.PriceAtLevel(level) < 0) std::abort();
          (void)type.AmountAtLevel(level);
        }
      }
      for (const auto& [key, type] : upgrades->GetUpgrades()) {
        currency->SetCurrentMoney(5000);
        upgrades->PurchaseCarUpgradeForWeapon(key);
        if (currency->CurrentMoney() > 5000) std::abort();
      }
      (void)upgrades->CheckIfUpgradesAreAvailableForPurchase();
    }
  }
  settings::Settings::Close();
  Resources::UnloadAll();
  return 0;
}
