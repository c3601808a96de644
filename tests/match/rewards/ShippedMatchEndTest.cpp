// The shipped match scene at the end of play: both sides' won prizes drop onto their tables
// and the totals show, under the result (the outcome, the amount won, the balance counting
// up, the unlocked prize on a level that has one); the result lasts, and a click on it goes
// on to the next match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency/CurrencyController.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/controller/MatchResultView.h"
#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/rewards/RewardsTable.h"
#include "match/unlock/UnlockBoxCutscene.h"
#include "platform/ui/RectTransform.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/TextMesh.h"
#include "platform/script/VariablesManager.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"
#include "ui/popup/WindowPopup.h"

namespace cantoss {
namespace {

using script::VariablesManager::SetGlobal;

struct Won {
  bool byPlayer;
  const char* prize;
};

struct EndCase {
  const char* what;
  int level;
  std::vector<Won> won;
  const char* title;      // the outcome label that shows
  int32_t amount;         // what the result says was won
  int32_t player, enemy;  // the tables' totals
  int32_t balance;        // the stored balance afterwards (a fresh install has $1000)
  bool unlocks;
  float clickAt;  // seconds after the end; < 0: no click
};

class ShippedMatchEndTest : public testing::StoredSettingsTest, public ::testing::WithParamInterface<EndCase> {
 protected:

  // A prize placed in a slot during setup: frozen there, its value on the table.
  Prize& Place(const Won& won, float z) {
    Prize* prize = Resources::Load<RewardsDatabase>("data/rewards.json")->SpawnPrize(won.prize, {0, 0.15f, z});
    prize->SetPhysicsSimulationState(false);
    prize->SetIsCollected(true);
    game->OnRewardPopulated(prize->Value());
    return *prize;
  }
  // The controller's own path for a prize won: its value counted, the prize queued on the
  // winner's table.
  void Win(const Won& won, Prize& prize) {
    prize.SetRewardGiven(true);
    game->SetIsPlayerTurn(won.byPlayer);
    game->OnPrizeCollected(&prize);
  }

  GameObject& Object(const char* name) {
    GameObject* go = engine().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }

  CanThrowGameManager* game = nullptr;
};

TEST_P(ShippedMatchEndTest, BothTablesDropWhatTheirSideWonUnderTheResult) {
  const EndCase& c = GetParam();
  SetGlobal("level", static_cast<float>(c.level));
  SetGlobal("CurrentLevel", static_cast<float>(c.level));
  ASSERT_EQ(engine().LoadSceneNow("match"), "");
  engine().StepFrames(2);
  game = CanThrowGameManager::Instance();
  ASSERT_NE(game, nullptr);
  const Ref<CanThrowGameManager> match(game);
  RewardsTable* tables[] = {game->playerRewardTable.get(), game->enemyRewardTable.get()};
  ASSERT_TRUE(tables[0] != nullptr && tables[1] != nullptr);
  int concluded[2] = {0, 0};
  for (int side = 0; side < 2; ++side) tables[side]->OnRewardsDropComplete.AddListener([&, side] { ++concluded[side]; });

  // Setup fills a slot per prize; each is won in turn; the last one ends play.
  std::vector<Ref<Prize>> prizes;
  for (size_t i = 0; i < c.won.size(); ++i) prizes.emplace_back(&Place(c.won[i], 2.0f + static_cast<float>(i)));
  for (size_t i = 0; i < c.won.size(); ++i) Win(c.won[i], *prizes[i]);
  EXPECT_TRUE(tables[0]->prizes().size() + tables[1]->prizes().size() == c.won.size()) << "queued, not dropped";
  EXPECT_EQ(concluded[0] + concluded[1], 0);
  ASSERT_TRUE(game->CheckEarlyPlayerGameOver()) << "no rewards left";
  const float end = Time::time();

  EXPECT_TRUE(Object(c.title).activeInHierarchy());
  const MatchResultView* result = FindObjectOfType<MatchResultView>();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->shown());
  EXPECT_EQ(result->amount(), c.amount);
  float reloadedAt = -1, concludedAt = -1;
  bool clicked = false, checkedTables = false;
  while (Time::time() - end < 6.0f && reloadedAt < 0) {
    if (c.clickAt >= 0 && !clicked && Time::time() - end >= c.clickAt) {
      Object("Skip Area").GetComponent<ui::Button>()->Press();
      clicked = true;
    }
    // A win that unlocks a prize shows it in a popup, and the next match waits for the answer.
    if (WindowPopup* popup = FindObjectOfType<WindowPopup>(); popup != nullptr && popup->IsOpen()) {
      popup->buttons[0].button->Press();
    }
    engine().Step();
    if (!match) {
      reloadedAt = Time::time() - end;
      break;
    }
    if (concludedAt < 0 && tables[0]->ConcludedDropLock() && tables[1]->ConcludedDropLock()) concludedAt = Time::time() - end;
    if (Time::time() - end > 1.0f && Time::time() - end < 1.05f) {
      const camera::CameraBrain* brain = FindObjectOfType<camera::CameraBrain>();
      ASSERT_NE(brain, nullptr);
      ASSERT_NE(brain->activeVirtualCamera(), nullptr);
      EXPECT_EQ(brain->activeVirtualCamera()->gameObject().name(), "resultCamera") << "a view over both tables";
      EXPECT_EQ(result->unlockedLabel->gameObject().activeInHierarchy(), c.unlocks);
      EXPECT_EQ(UnlockBoxCutscene::Instance()->parent->childCount(), c.unlocks ? 1 : 0) << "the unlocked prize in its box";
    }
    if (!checkedTables && concludedAt >= 0 && Time::time() - end >= concludedAt + 0.4f) {
      // Every prize has landed and the totals have counted up.
      checkedTables = true;
      ASSERT_EQ(concluded[0], 1);
      ASSERT_EQ(concluded[1], 1);
      EXPECT_EQ(tables[0]->moneyDroppedOnTable->text, std::to_string(c.player));
      EXPECT_EQ(tables[1]->moneyDroppedOnTable->text, std::to_string(c.enemy));
      EXPECT_EQ(game->playerWealth(), c.player);
      EXPECT_EQ(game->enemyWealth(), c.enemy);
      for (size_t i = 0; i < prizes.size(); ++i) {
        ASSERT_TRUE(prizes[i]) << i;
        const Transform& at = prizes[i]->transform();
        EXPECT_EQ(at.parent(), nullptr);
        const Vector3 pedestal = engine().Find(c.won[i].byPlayer ? "YOU Rewards" : "RIVAL Rewards")->transform().position();
        EXPECT_LT(Vector3::Distance(Vector3(at.position().x, 0, at.position().z), pedestal), 0.45f)
            << c.won[i].prize << " on its side's table";
        EXPECT_LT(at.position().y, 0.4f) << "lies on it";
      }
    }
    if (Time::time() - end > 2.0f && Time::time() - end < 2.05f) {
      EXPECT_EQ(CurrencyController::Instance()->CurrentMoney(), c.balance);
      EXPECT_TRUE(result->balanceSettled()) << "the balance has counted up (its label: MatchResultViewTest)";
    }
  }
  if (c.clickAt < 0 || c.clickAt > 2.5f) {
    ASSERT_TRUE(checkedTables);
    EXPECT_LT(concludedAt, 2.5f) << "the drop is seen before the result goes";
  }
  ASSERT_GE(reloadedAt, 0.0f) << "the next match loads";
  if (c.clickAt >= 0) {
    // The scene changes halfway through the game loop's one-second fade.
    EXPECT_NEAR(reloadedAt, c.clickAt + 0.5f, 0.1f) << "a click goes on at once (behind the fade)";
  } else {
    EXPECT_GE(reloadedAt, 2.5f) << "the result shows for at least two and a half seconds";
    EXPECT_LT(reloadedAt, 4.5f);
  }
  CanThrowGameManager* next = CanThrowGameManager::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->playerRewardTable->moneyDroppedOnTable->text, "0");
  const bool won = std::string(c.title) == "wonLabel";
  EXPECT_EQ(next->levelsData->CurrentLevel(), c.level + (won ? 1 : 0)) << "a win moves on a level";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedMatchEndTest,
    ::testing::Values(
        EndCase{"won", 0, {{true, "duck"}, {false, "ball"}, {true, "giftbox"}}, "wonLabel", 25, 25, 5, 1025, false, -1},
        EndCase{"lost", 0, {{true, "ball"}, {false, "duck"}, {false, "giftbox"}}, "lostLabel", 0, 5, 25, 1000, false, 2.6f},
        EndCase{"tied", 1, {{true, "ball"}, {false, "ball"}, {true, "duck"}, {false, "duck"}}, "tiedLabel", 0, 15, 15, 1000,
                false, 0.5f},
        EndCase{"unlocking", 2, {{true, "teddy"}, {true, "cash"}, {false, "duck"}}, "wonLabel", 55, 55, 10, 1055, true, -1}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cantoss
