// The result moment: what the player won, the coins that carry it into the balance while
// the balance counts up, and the "unlocked" label over the unlock box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/currency/CurrencyChangeController.h"
#include "economy/currency/CurrencyController.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/controller/MatchPayout.h"
#include "match/controller/MatchResultView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// A match controller with its window, the payout and the currency (one coin per $2, as the
// match scene has it), the balance label with its cash icon, the result view, an unlock
// box and a camera looking down the table.
constexpr const char* kScene = R"({"objects": [
  {"name": "GameplayWindow", "template": "templates/ui/window_can_throw_gameplay.json"},
  {"name": "Windows", "components": [{"type": "WindowManager", "_initialWindow": "WindowCanThrowGameplay"}]},
  {"name": "Match", "components": [{"type": "CanThrowGameManager"}]},
  {"id": "currency", "name": "Currency", "components": [{"type": "CurrencyController", "visualCoinValue": 2}]},
  {"id": "payout", "name": "Payout", "components": [{"type": "MatchPayout", "currency": "@currency"}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 5, -5], "rotation": [40, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"id": "box", "name": "Unlock Box", "position": [0, 0, 2]},
  {"name": "Balance Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5}],
   "children": [
    {"id": "cash", "name": "Cash", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [120, 100], "sizeDelta": [100, 80]}]},
    {"id": "balance", "name": "Balance", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "anchoredPosition": [0, 100], "sizeDelta": [0, 100]},
      {"type": "TextLabel", "text": "$0"},
      {"type": "CurrencyChangeController", "_moneyText": "@balance"}]}]},
  {"name": "Result Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 20}],
   "children": [
    {"id": "view", "name": "Result", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "MatchResultView", "amountText": "@amount", "payout": "@payout", "balanceDisplay": "@balance",
       "coinsTarget": "@cash", "coinModel": "@coin", "unlockedLabel": "@unlocked", "unlockedAnchor": "@box"}],
     "children": [
      {"id": "amount", "name": "Amount", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.6], "anchorMax": [1, 0.7], "sizeDelta": [0, 0]},
        {"type": "TextLabel", "text": "", "color": [0.5, 1, 0.5, 1]}]},
      {"id": "coin", "name": "Coin", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [80, 80]},
        {"type": "Image", "raycastTarget": false}]},
      {"id": "unlocked", "name": "Unlocked", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0], "sizeDelta": [600, 120]}]}]}]}
]})";

// Each test scores a match through the controller or moves the box, then reads labels, coins and
// the bank through the pointers that SetUp fills. The bank holds the real amount while the balance
// label holds what is displayed, and several checks depend on the two differing for a while.
class MatchResultViewTest : public testing::StoredSettingsTest {
 protected:
  // Also called by hand from the no-win test, so everything here has to work more than once on the
  // same fixture object. That is why arrivals is emptied first and every pointer is looked up
  // again after the scene loads.
  void SetUp() override {
    StoredSettingsTest::SetUp();
    arrivals.clear();
    LoadScene(kScene);
    engine().Step();
    game = CanThrowGameManager::Instance();
    bank = CurrencyController::Instance();
    view = FindObjectOfType<MatchResultView>();
    payout = FindObjectOfType<MatchPayout>();
    balance = engine().Find("Balance")->GetComponent<CurrencyChangeController>();
    ASSERT_TRUE(game != nullptr && bank != nullptr && view != nullptr && payout != nullptr && balance != nullptr);
    view->onCoinArrived.AddListener([this] { arrivals.push_back(Time::time()); });
  }
  // The turn flag decides whose total a reward joins, so it is set before each collection. The
  // method leaves the enemy's turn active and does not show the result; that stays with the test.
  void Score(int32_t player, int32_t enemy) {
    game->SetIsPlayerTurn(true);
    game->OnRewardCollected(player);
    game->SetIsPlayerTurn(false);
    game->OnRewardCollected(enemy);
    StepSeconds(0.5f);  // the HUD's count-ups are over
  }
  std::string Amount() { return engine().Find("Amount")->GetComponent<ui::TextLabel>()->text; }
  std::string Balance() { return balance->_moneyText->text; }
  // Counts children of the result view whose name starts with "Coin " including the space. The
  // model is named just "Coin", so it is never counted, and a coin that has been switched off
  // drops out too.
  int ActiveCoins() {
    int n = 0;
    for (Transform* child : engine().Find("Result")->transform().children()) {
      n += child->gameObject().name().rfind("Coin ", 0) == 0 && child->gameObject().activeSelf();
    }
    return n;
  }

  // These point at objects owned by the loaded scene, so they are valid only until the next
  // TearDown or scene load.
  CanThrowGameManager* game = nullptr;
  CurrencyController* bank = nullptr;
  MatchResultView* view = nullptr;
  MatchPayout* payout = nullptr;
  CurrencyChangeController* balance = nullptr;
  // Engine time of each landing, in landing order, so front is the first coin and back the last.
  std::vector<float> arrivals;
};

TEST_F(MatchResultViewTest, AWinShowsTheAmountAndCoinsCarryItIntoTheCountingBalance) {
  Score(20, 5);
  ASSERT_EQ(Balance(), "$1000");
  const float start = Time::time();
  view->ShowResult();
  // Asked after ShowResult and before the bank is read, so the 1020 below also shows that the 20
  // is credited once across both calls; twice would give 1040.
  EXPECT_EQ(payout->PayPlayerWealth(), 20);
  EXPECT_EQ(Amount(), "+$20");
  EXPECT_EQ(bank->CurrentMoney(), 1020) << "paid at once";
  EXPECT_EQ(Balance(), "$1000") << "the label waits for the coins";
  EXPECT_EQ(view->coinsLaunched(), 10) << "one coin per $2, as the currency counts them";

  std::vector<int> shown;
  int mostInFlight = 0;
  // 2.5 s outlasts the last landing at about 1.6 s, leaving time for the count to finish and the
  // coins to go.
  while (Time::time() - start < 2.5f) {
    engine().Step();
    // Drops the leading "$" so that "$1000" parses as 1000.
    shown.push_back(std::stoi(Balance().substr(1)));
    mostInFlight = std::max(mostInFlight, ActiveCoins());
  }
  EXPECT_GT(mostInFlight, 3) << "the coins fly together";
  EXPECT_EQ(ActiveCoins(), 0) << "each coin goes when it lands";
  ASSERT_EQ(arrivals.size(), 10u);
  // Defaults: the first leaves 0.45 s in and lands after a 0.65 s flight, the last leaves
  // 0.5 s after the first.
  EXPECT_NEAR(arrivals.front() - start, 1.1f, 1.5f / 60);
  // 0.45 + 0.65 + 0.5 = 1.6 s. Landings are stamped with frame times, so the tolerance is one and
  // a half frames at 60 per second, 0.025 s.
  EXPECT_NEAR(arrivals.back() - start, 1.6f, 1.5f / 60);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]) << "the balance only counts up";
  // The first sample is taken one step after ShowResult, long before any coin lands.
  EXPECT_EQ(shown.front(), 1000);
  // Counts frames strictly between the two amounts, not distinct values. A jump from 1000 to 1020
  // would give zero.
  EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 1000 && v < 1020; }), 10)
      << "counted up, not jumped";
  EXPECT_EQ(Balance(), "$1020");
  EXPECT_TRUE(view->balanceSettled());
  EXPECT_TRUE(balance->enabled()) << "the label is the currency's again";
  // No frame is stepped before the next check, so the label has to follow the bank immediately:
  // 1020 + 5.
  bank->Add(5);
  EXPECT_EQ(Balance(), "$1025");

  view->ShowResult();
  EXPECT_EQ(view->coinsLaunched(), 10) << "shown once";
}

TEST_F(MatchResultViewTest, NoWinMeansNothingWonAndABalanceThatFollowsAtOnce) {
  struct Case {
    const char* what;
    int32_t player, enemy;
  };
  const Case cases[] = {{"lost", 5, 20}, {"tied", 10, 10}, {"nothing at all", 0, 0}};
  for (const Case& c : cases) {
    // The framework has already run SetUp for the first case, recognised by its address. Later
    // cases rebuild the scene, so each starts from $1000 again and expects 1007, not 1014 on the
    // second.
    if (&c != &cases[0]) {  // a fresh match and balance for each
      TearDown();
      SetUp();
    }
    // In the lost case the player did collect 5, yet the amount must still read "+$0": points from
    // a match that wasn't won pay nothing.
    Score(c.player, c.enemy);
    view->ShowResult();
    EXPECT_EQ(Amount(), "+$0") << c.what;
    EXPECT_EQ(engine().Find("Amount")->GetComponent<ui::TextLabel>()->color, view->noWinningsColor) << c.what;
    EXPECT_EQ(view->coinsLaunched(), 0) << c.what;
    EXPECT_TRUE(balance->enabled()) << c.what;
    bank->Add(7);
    EXPECT_EQ(Balance(), "$1007") << c.what;
    // Longer than the 1.6 s a winning result needs for its last coin, so a coin launched by
    // mistake would have landed by now.
    StepSeconds(2.0f);
    EXPECT_TRUE(arrivals.empty()) << c.what;
  }
}

TEST_F(MatchResultViewTest, TheUnlockedLabelStandsOverTheBoxAndInsideTheScreen) {
  ui::RectTransform* label = view->unlockedLabel.get();
  ASSERT_NE(label, nullptr);
  Transform& box = engine().Find("Unlock Box")->transform();
  // The scene starts the label inactive; it is switched on directly, without showing a result.
  label->gameObject().SetActive(true);
  const Vector2 screen(static_cast<float>(render::Screen::width()), static_cast<float>(render::Screen::height()));
  // followsExactly false means only that the label must stay on screen; its exact place isn't
  // checked.
  struct Case {
    const char* what;
    Vector3 box;
    bool followsExactly;
  };
  const Case cases[] = {
      {"in the middle of the view", {0, 0, 2}, true},
      {"at the right edge", {2.6f, 0, 1}, false},
      {"at the left edge", {-2.6f, 0, 1}, false},
      {"behind the far end", {0, 0, 40}, false},
  };
  // The far box needs the clamp at the top. Taking the 60 degree field of view as vertical, the
  // view's upper edge is 40 - 30 = 10 degrees below the horizon, while a box 45 m ahead and 5 m
  // down is only about 6 degrees below it.
  for (const Case& c : cases) {
    box.SetPosition(c.box);
    engine().StepFrames(2);
    Vector3 corners[4];
    label->GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right, so these two bound the whole
    // rectangle.
    EXPECT_GE(corners[0].x, 0.0f) << c.what;
    EXPECT_LE(corners[2].x, screen.x) << c.what;
    EXPECT_GE(corners[0].y, 0.0f) << c.what;
    EXPECT_LE(corners[2].y, screen.y) << c.what;
    if (c.followsExactly) {
      // The label's pivot is its bottom centre, so its position is compared with the projected
      // point above the box, to within half a pixel.
      const Vector2 over = ui::RectTransformUtility::WorldToScreenPoint(render::Camera::main(), c.box + view->unlockedLabelOffset);
      EXPECT_NEAR(label->transform().position().x, over.x, 0.5f) << c.what;
      EXPECT_NEAR(label->transform().position().y, over.y, 0.5f) << c.what;
    }
  }
}

}  // namespace
}  // namespace cantoss
