/*
 * Ties one button to one upgrade by its key. Enabling hooks the click and the manager's event,
 * checks the key, then fills the labels and the icon; disabling takes both hooks off again. A
 * click goes only to the manager, and the labels change when the manager's event comes back to
 * OnUpgraded, so they follow the stored level rather than the click. _listening pairs the adding
 * of listeners with their removal.
 */
#include "economy/upgrades/UpgradeUIController.h"

#include "economy/upgrades/UpgradesManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiExtensions.h"
#include "ui/format/StringExtensions.h"
#include "ui/popup/UIAtlasController.h"

namespace cantoss {

using ui::Extensions::TrySetText;

// False for a missing manager, an unset asset or a key the asset lacks. Callers rely on this: once
// it has answered true they use the manager without a null test of their own.
bool UpgradeUIController::Known() const {
  const UpgradesManager* manager = UpgradesManager::Instance();
  return manager != nullptr && manager->upgradesData && manager->upgradesData->UpgradeExists(upgradeName);
}

void UpgradeUIController::ShowNothing() {
  TrySetText(upgradeCurrentAmountText, "");
  TrySetText(currentUpgradePriceText, "");
  TrySetText(currentLevelText, "");
}

// The inversion comes before the percentage, so basePercentValue is compared with the inverted
// figure. An amount of 0.5 inverts to 2, and with a basePercentValue of 4 it shows as 50 followed
// by amountSubFix.
std::string UpgradeUIController::AmountText(float currentAmount) const {
  float v = invertAmountValue ? 1.0f / currentAmount : currentAmount;
  if (showAsPercent) v = v / basePercentValue * 100.0f;
  return StringExtensions::FormatNumber(v) + amountSubFix;
}

std::string UpgradeUIController::PriceText() const {
  const UpgradesManager* manager = UpgradesManager::Instance();
  const int32_t price = manager != nullptr ? manager->GetUpgradePrice(upgradeName) : 0;
  return priceSubFix + StringExtensions::FormatNumber(static_cast<int64_t>(price));
}

std::string UpgradeUIController::LevelText(int32_t level) const { return levelSubFix + " " + std::to_string(level); }

void UpgradeUIController::OnEnable() {
  UpgradesManager* manager = UpgradesManager::Instance();
  // The listeners go on before the key is checked, so an unknown key leaves them attached too.
  // That is why TryPurchase and OnUpgraded ask Known() again.
  if (!_listening) {
    _buyButton = Ref<ui::Button>(GetComponent<ui::Button>());
    if (ui::Button* button = _buyButton.get()) button->onClick.AddListener(this, &UpgradeUIController::TryPurchase);
    if (manager != nullptr) manager->OnUpgraded.AddListener(this, &UpgradeUIController::OnUpgraded);
    _listening = true;
  }
  if (!Known()) {
    Debug::LogError("UpgradeUIController on " + gameObject().name() + ": no upgrade \"" + upgradeName +
             "\" in the upgrades asset; the button shows nothing");
    ShowNothing();
    return;
  }
  TrySetText(upgradeCurrentAmountText, AmountText(manager->GetUpgradeAmount(upgradeName)));
  TrySetText(currentUpgradePriceText, PriceText());
  TrySetText(currentLevelText, LevelText(manager->GetUpgradeLevel(upgradeName)));
  if (ui::Image* icon = iconImage.get()) {
    const UIAtlasController* atlas = UIAtlasController::Instance();
    // Without an atlas the sprite is set to null, which replaces whatever the image held before.
    icon->sprite = Ref<ui::Sprite>(atlas != nullptr ? atlas->GetSprite(iconSpriteName) : nullptr);
  }
}

void UpgradeUIController::OnDisable() {
  if (!_listening) return;
  // Uses the button kept from OnEnable, so the removal goes to the same object the listener was
  // added to.
  if (ui::Button* button = _buyButton.get()) button->onClick.RemoveListener(this, &UpgradeUIController::TryPurchase);
  if (UpgradesManager* manager = UpgradesManager::Instance()) {
    manager->OnUpgraded.RemoveListener(this, &UpgradeUIController::OnUpgraded);
  }
  _listening = false;
}

void UpgradeUIController::TryPurchase() {
  if (!Known()) return;
  UpgradesManager::Instance()->TryPurchaseUpgrade(upgradeName);
}

void UpgradeUIController::OnUpgraded(std::string upgrade, float currentAmount, int32_t level) {
  // The manager's event carries the key of whichever upgrade was tried, so those meant for other
  // buttons are dropped here.
  if (upgrade != upgradeName || !Known()) return;
  TrySetText(upgradeCurrentAmountText, AmountText(currentAmount));
  // The event brings the amount and level but no price, so the price is read back from the
  // manager. The level is already stored by then, and this is the price of the next one.
  TrySetText(currentUpgradePriceText, PriceText());
  TrySetText(currentLevelText, LevelText(level));
}

CANTOSS_TYPE(UpgradeUIController) {
  t.Field("invertAmountValue", &UpgradeUIController::invertAmountValue);
  t.Field("showAsPercent", &UpgradeUIController::showAsPercent);
  t.Field("basePercentValue", &UpgradeUIController::basePercentValue);
  t.Field("amountSubFix", &UpgradeUIController::amountSubFix);
  t.Field("priceSubFix", &UpgradeUIController::priceSubFix);
  t.Field("levelSubFix", &UpgradeUIController::levelSubFix);
  t.Field("upgradeName", &UpgradeUIController::upgradeName);
  t.Field("iconSpriteName", &UpgradeUIController::iconSpriteName);
  t.Field("upgradeCurrentAmountText", &UpgradeUIController::upgradeCurrentAmountText);
  t.Field("currentUpgradePriceText", &UpgradeUIController::currentUpgradePriceText);
  t.Field("currentLevelText", &UpgradeUIController::currentLevelText);
  t.Field("iconImage", &UpgradeUIController::iconImage);
  t.Method("TryPurchase", &UpgradeUIController::TryPurchase);
}

}  // namespace cantoss
