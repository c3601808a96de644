#pragma once
// A shop button: shows its upgrade's amount, price ("$" and the price), level ("Lv 3") and
// icon, and tries the purchase on click. The texts refresh from the manager's OnUpgraded,
// which comes after every attempt, bought or not. An upgradeName the asset does not hold
// is logged once per enable and the button shows nothing and buys nothing.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace cantoss::ui {
class Button;
class Image;
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class UpgradeUIController : public Component {
 public:
  bool invertAmountValue = false;
  bool showAsPercent = false;
  float basePercentValue = 1.0f;
  std::string amountSubFix;
  std::string priceSubFix = "$";
  std::string levelSubFix = "Lv";
  std::string upgradeName;
  std::string iconSpriteName;
  Ref<ui::TextLabel> upgradeCurrentAmountText;
  Ref<ui::TextLabel> currentUpgradePriceText;
  Ref<ui::TextLabel> currentLevelText;
  Ref<ui::Image> iconImage;

  void TryPurchase();
  void OnUpgraded(std::string upgrade, float currentAmount, int32_t level);

  // The three texts as the labels show them.
  std::string AmountText(float currentAmount) const;
  std::string PriceText() const;
  std::string LevelText(int32_t level) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Known() const;
  void ShowNothing();

  Ref<ui::Button> _buyButton;
  bool _listening = false;
};

}  // namespace cantoss
