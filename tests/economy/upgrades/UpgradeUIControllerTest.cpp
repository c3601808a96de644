// The shop button: its texts, its purchase on click, and what it does with a name the asset
// does not hold.
#include "UpgradesFixture.h"
#include "economy/upgrades/UpgradeUIController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {
namespace {

// Checks the shop button in a working scene, with a real currency controller and upgrades manager
// behind it. LoadButton adds three labels and the button to the fixture's scene, with one upgrade
// and a balance of 5000. The tests then press the button and read back the label texts, the
// balance, the level and the recorded OnUpgraded calls. LoadButton must run before Text or Buy,
// which look their objects up in the loaded scene.
class UpgradeUIControllerTest : public UpgradesTest {
 protected:
  // moreFields is pasted into the controller's JSON object after its last field, so it must be
  // empty or begin with a comma.
  UpgradeUIController& LoadButton(const std::string& upgradeName, const std::string& moreFields = "") {
    Load({Linear("UpgradeSpeed", 1200, 2200, 0.5f, 1.5f)}, 5000,
         R"(, {"id": "amount", "name": "amount", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
              {"id": "price", "name": "price", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
              {"id": "level", "name": "level", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
              {"id": "shop", "components": [{"type": "RectTransform"}, {"type": "Button"},
                {"type": "UpgradeUIController", "upgradeName": ")" +
             upgradeName + R"(", "upgradeCurrentAmountText": "@amount", "currentUpgradePriceText": "@price",
                 "currentLevelText": "@level")" +
             moreFields + "}]}");
    return *FindObjectOfType<UpgradeUIController>();
  }

  std::string Text(const char* id) { return engine().Find(id)->GetComponent<ui::TextLabel>()->text; }
  ui::Button& Buy() { return *FindObjectOfType<ui::Button>(); }
};

TEST_F(UpgradeUIControllerTest, ShowsAmountPriceAndLevelAndRefreshesAfterAClick) {
  LoadButton("UpgradeSpeed", R"(, "amountSubFix": " m/s")");
  EXPECT_EQ(Text("amount"), "0.50 m/s");
  EXPECT_EQ(Text("price"), "$1.2K");
  EXPECT_EQ(Text("level"), "Lv 0");
  Buy().Press();
  EXPECT_EQ(Balance(), 3800);
  // Level 1 of 10 reads the curves at 0.1: 0.5 + 0.1 * 1.0 = 0.6, and 1200 + 0.1 * 1000 = 1300.
  EXPECT_EQ(Text("amount"), "0.60 m/s");
  EXPECT_EQ(Text("price"), "$1.3K");
  EXPECT_EQ(Text("level"), "Lv 1");
}

// The level 0 amount is 0.5: inverted it is 1 / 0.5 = 2, and against a base of 0.25 it is 200
// percent. The percent sign comes from amountSubFix, so the last case ends in a bare number.
TEST_F(UpgradeUIControllerTest, TheAmountMayShowInvertedAndAsAPercentage) {
  const struct {
    const char* fields;
    const char* text;
  } cases[] = {
      {R"(, "invertAmountValue": true)", "2.00"},
      {R"(, "showAsPercent": true, "basePercentValue": 0.25, "amountSubFix": "%")", "200.00%"},
      {R"(, "invertAmountValue": true, "showAsPercent": true)", "200.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadButton("UpgradeSpeed", c.fields);
    EXPECT_EQ(Text("amount"), c.text);
    TearDown();
    SetUp();
  }
}

// If each enable left one more click listener behind, a press would try four purchases: 1200 +
// 1300 + 1400 leaves 1100, and the fourth fails at 1500. The single recorded call rules out failed
// extra attempts too.
TEST_F(UpgradeUIControllerTest, EnabledAgainAClickStillBuysOneLevel) {
  UpgradeUIController& button = LoadButton("UpgradeSpeed");
  for (int i = 0; i < 3; ++i) {
    button.gameObject().SetActive(false);
    button.gameObject().SetActive(true);
  }
  Buy().Press();
  EXPECT_EQ(UpgradesManager::Instance()->GetUpgradeLevel("UpgradeSpeed"), 1);
  EXPECT_EQ(Balance(), 3800);
  EXPECT_EQ(upgrades.size(), 1u);
}

TEST_F(UpgradeUIControllerTest, ANameTheAssetDoesNotHoldIsLoggedAndTheButtonShowsAndBuysNothing) {
  UpgradeUIController& button = LoadButton("UpgradeTypo");
  EXPECT_TRUE(log().Contains("no upgrade \"UpgradeTypo\""));
  for (const Ref<ui::TextLabel>* label : {&button.upgradeCurrentAmountText, &button.currentUpgradePriceText, &button.currentLevelText}) {
    ASSERT_TRUE(*label);
    EXPECT_EQ((*label)->text, "");
    EXPECT_FALSE((*label)->gameObject().activeSelf());
  }
  Buy().Press();
  EXPECT_EQ(Balance(), 5000);
  // A refused purchase of a known key still raises OnUpgraded, so an empty record says more than
  // the unchanged balance.
  EXPECT_TRUE(upgrades.empty());
}

}  // namespace
}  // namespace cantoss
