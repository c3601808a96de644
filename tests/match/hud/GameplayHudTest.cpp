// The gameplay window as the match scene gets it: the real template, instanced in a scene
// with a window manager that opens it first. Its HUDs' money texts and can rows, the fades
// between the two sides, and the speed read-out.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "match/can/Throwable.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/hud/GameplayHud.h"
#include "match/hud/SpeedMagnitudeDisplay.h"
#include "match/hud/WindowCanThrowGameplay.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"
#include "ui/windows/WindowManager.h"

namespace cantoss::testing {
namespace {

// The window comes from the shipped template, and the manager names it as its initial window, so
// it is already open when a test body starts.
constexpr const char* kScene = R"({"objects": [
  {"name": "GameplayWindow", "template": "templates/ui/window_can_throw_gameplay.json"},
  {"name": "Windows", "components": [{"type": "WindowManager", "_initialWindow": "WindowCanThrowGameplay"}]}]})";

class GameplayHudTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(kScene);
    window = WindowManager::GetWindow<WindowCanThrowGameplay>();
    ASSERT_NE(window, nullptr);
    // Raw pointers into the window of the scene just loaded, so they are fetched anew for every
    // test and must not be used after a test loads another scene.
    player = window->PlayerGameHud.get();
    enemy = window->EnemyGameHud.get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
  }

  static float Alpha(const GameplayHud* hud) { return hud->CanvasGroup->alpha; }
  static std::string Money(const GameplayHud* hud) { return hud->moneyText->text; }
  // Reads which can images are active, as a set of row indexes, so a test can state exactly which
  // are lit and catch an extra one as well as a missing one.
  static std::set<int> Lit(const GameplayHud* hud) {
    std::set<int> lit;
    for (size_t i = 0; i < hud->thrownCanImages.size(); ++i) {
      if (hud->thrownCanImages[i]->gameObject().activeSelf()) lit.insert(static_cast<int>(i));
    }
    return lit;
  }

  WindowCanThrowGameplay* window = nullptr;
  GameplayHud* player = nullptr;
  GameplayHud* enemy = nullptr;
};

TEST_F(GameplayHudTest, TemplateOpensWithBothHudsInvisibleAndEmpty) {
  EXPECT_TRUE(window->IsOpen());
  for (const GameplayHud* hud : {player, enemy}) {
    EXPECT_EQ(Alpha(hud), 0.0f);
    EXPECT_EQ(Money(hud), "0");
    EXPECT_EQ(hud->thrownCanImages.size(), 5u) << "at least the match's five throws";
    EXPECT_TRUE(Lit(hud).empty());
  }
  ASSERT_TRUE(window->retryThrowButton);
  // One listener after the first opening: a second would make a single press run the retry twice.
  EXPECT_EQ(window->retryThrowButton->onClick.GetRunTimeListenerCount(), 1u);
  ASSERT_TRUE(window->speedMagnitudeDisplay);
  EXPECT_TRUE(window->speedMagnitudeDisplay->speedText);
}

TEST_F(GameplayHudTest, OpeningAgainRestartsBothHuds) {
  player->EnableCanThrowImage(0);
  enemy->EnableCanThrowImage(3);
  player->UpdateMoneyText(350);
  // Brings both HUDs fully into view first; the assertion on alpha 1 proves there is something to
  // reset, so the zeros checked after reopening cannot be leftovers of the initial state.
  window->DisplayBothHud();
  StepSeconds(1.0f);
  ASSERT_EQ(Alpha(player), 1.0f);

  // Nothing steps the engine between this call and the checks, so the reset has to happen inside
  // Open itself and not through a fade.
  window->Open();
  for (const GameplayHud* hud : {player, enemy}) {
    EXPECT_EQ(Alpha(hud), 0.0f) << "at once, not faded";
    EXPECT_EQ(Money(hud), "0");
    EXPECT_TRUE(Lit(hud).empty());
  }
}

TEST_F(GameplayHudTest, CanImagesLightByIndexInsideTheRowOnly) {
  struct Case {
    int32_t index;
    std::set<int> lit;
  };
  // The row has five images, so 0 and 4 are its ends and -1 and 5 the nearest indexes outside. The
  // extreme values catch a bounds check that overflows or converts the sign wrongly. An index
  // outside lights nothing.
  const Case cases[] = {{0, {0}}, {4, {4}}, {-1, {}}, {5, {}}, {INT32_MIN, {}}, {INT32_MAX, {}}};
  for (const Case& c : cases) {
    player->RestartState();
    player->EnableCanThrowImage(c.index);
    EXPECT_EQ(Lit(player), c.lit) << "index " << c.index;
  }
  // Without a restart in between, lit images add up, so three calls leave 0, 1 and 2 on. The
  // player's row is empty because its last case was an index outside.
  for (int32_t i = 0; i < 3; ++i) enemy->EnableCanThrowImage(i);
  EXPECT_EQ(Lit(enemy), (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(Lit(player).empty()) << "the other side's row is its own";
}

TEST_F(GameplayHudTest, MoneyTextIsAPlainDecimalInteger) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {12345, "12345"}, {1234567, "1234567"}, {-40, "-40"}, {INT32_MAX, "2147483647"}};
  for (const auto& [number, text] : cases) {
    enemy->UpdateMoneyText(number);
    EXPECT_EQ(Money(enemy), text);
  }
}

TEST_F(GameplayHudTest, CrossFadesShowTheSideWhoseTurnItIs) {
  using Display = void (*)(WindowCanThrowGameplay&);
  struct Turn {
    const char* what;
    Display display;
    float player, enemy;
  };
  const Turn turns[] = {
      {"player", [](WindowCanThrowGameplay& w) { w.DisplayPlayerHud(); }, 1, 0},
      {"enemy", [](WindowCanThrowGameplay& w) { w.DisplayEnemyHud(); }, 0, 1},
      {"both", [](WindowCanThrowGameplay& w) { w.DisplayBothHud(); }, 1, 1},
      {"hidden", [](WindowCanThrowGameplay& w) { w.HideHudGroups(); }, 0, 0},
  };
  // The turns run on one window without a reset, so each fade starts from the alphas the previous
  // one left: "both" has to raise the player from 0 while the enemy stays at 1.
  for (const Turn& turn : turns) {
    turn.display(*window);
    // The extra 0.05 s is three frames at 60 a second, enough for the fade to reach its exact end
    // despite rounding in the frame times.
    StepSeconds(window->transparencyTweenDuration + 0.05f);
    EXPECT_FLOAT_EQ(Alpha(player), turn.player) << turn.what;
    EXPECT_FLOAT_EQ(Alpha(enemy), turn.enemy) << turn.what;
  }
}

TEST_F(GameplayHudTest, InterruptedCrossFadeGoesOnFromWhereItStood) {
  window->transparencyTweenDuration = 1.0f;
  window->DisplayPlayerHud();
  StepSeconds(0.4f);
  const float midway = Alpha(player);
  // The bounds only ensure that the fade is truly under way, without fixing its easing: at 0.4 of
  // the duration a linear fade stands at 0.4 and an OutQuad one at 0.64.
  ASSERT_GT(midway, 0.2f);
  ASSERT_LT(midway, 0.95f);

  // A shorter fade replaces the long one, which would otherwise win by ending later.
  window->transparencyTweenDuration = 0.25f;
  window->DisplayEnemyHud();
  // One frame is a fifteenth of the 0.25 s fade. Even with OutQuad that is about 13 % of the way,
  // so a drop of 0.2 or more would mean a jump.
  engine().Step();
  EXPECT_LE(Alpha(player), midway) << "no jump to the end of the killed fade";
  EXPECT_GT(Alpha(player), midway - 0.2f);
  // The replaced fade had 0.6 s left, so waiting a full second goes past its end too; if it were
  // still alive, it would pull the player's alpha back to 1.
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Alpha(player), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(enemy), 1.0f);
}

TEST_F(GameplayHudTest, HidingDuringACrossFadeLetsTheLaterFadeDecide) {
  using Display = void (*)(WindowCanThrowGameplay&);
  const Display show = [](WindowCanThrowGameplay& w) { w.DisplayBothHud(); };
  const Display hide = [](WindowCanThrowGameplay& w) { w.HideHudGroups(); };
  struct Case {
    const char* what;
    float startAlpha;
    Display first, second;
    float end;
  };
  const Case cases[] = {{"hide after show", 0.0f, show, hide, 0.0f}, {"show after hide", 1.0f, hide, show, 1.0f}};
  // With 0.5 s fades and the second started at 0.25 s, the first would end at 0.5 s and the second
  // at 0.75 s. The checks fall at 0.6 s, between the two ends, and at 0.9 s, after both.
  window->transparencyTweenDuration = 0.5f;
  for (const Case& c : cases) {
    // Sets the alphas directly so that the first fade has a distance to cover in either case. The
    // previous case's fades are over by then and cannot overwrite them.
    player->CanvasGroup->alpha = enemy->CanvasGroup->alpha = c.startAlpha;
    c.first(*window);
    StepSeconds(0.25f);
    c.second(*window);
    StepSeconds(0.35f);  // the first fade is over, the second is not
    EXPECT_NE(Alpha(player), c.end) << c.what;
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(player), c.end) << c.what;
    EXPECT_FLOAT_EQ(Alpha(enemy), c.end) << c.what;
  }
}

// This fixture's scene has no CanThrowGameManager, so the press must cope with its absence; the
// log is searched because an error there would not fail the test by itself.
TEST_F(GameplayHudTest, RetryWithoutAMatchControllerDoesNothing) {
  window->retryThrowButton->Press();
  engine().Step();
  for (const auto& line : log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// With the match's controller in the scene: retry puts the can back, on the player's turn
// only; a won prize counts the side's money up.
class GameplayRetryTest : public EngineTest {
 protected:
  // The can starts away from the spawn position, so a reset shows as a move to the origin. Gravity
  // is off to keep it from drifting before the press, which lets the test compare positions
  // exactly.
  static constexpr const char* kMatchScene = R"({"objects": [
      {"name": "GameplayWindow", "template": "templates/ui/window_can_throw_gameplay.json"},
      {"name": "Windows", "components": [{"type": "WindowManager", "_initialWindow": "WindowCanThrowGameplay"}]},
      {"id": "can", "name": "Can", "position": [0.5, 0, 3], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "Throwable"}]},
      {"id": "spot", "name": "ReviveSpot", "components": [{"type": "ThrowableReviveSpot", "spawnPosition": [0, 0, 0]}]},
      {"name": "Match", "components": [{"type": "CanThrowGameManager", "reviveSpot": "@spot", "startingThrowable": "@can"}]}]})";
};

TEST_F(GameplayRetryTest, RetryResetsTheCanOnThePlayersTurnOnly) {
  for (const bool playerTurn : {true, false}) {
    LoadScene(kMatchScene);
    engine().Step();
    CanThrowGameManager::Instance()->SetIsPlayerTurn(playerTurn);
    WindowManager::GetWindow<WindowCanThrowGameplay>()->retryThrowButton->Press();
    // Read straight after the press with no step between, so the can has to be put back within the
    // click itself.
    const Vector3 at = engine().Find("Can")->transform().position();
    EXPECT_EQ(at, playerTurn ? Vector3::zero() : Vector3(0.5f, 0, 3)) << (playerTurn ? "player's turn" : "enemy's turn");
    engine().LoadSceneFromJson(R"({"objects": []})", "empty");
  }
}

TEST_F(GameplayRetryTest, AWonPrizeCountsTheSidesMoneyUpOverAThirdOfASecondEasingOut) {
  LoadScene(kMatchScene);
  engine().Step();
  CanThrowGameManager* game = CanThrowGameManager::Instance();
  WindowCanThrowGameplay* window = WindowManager::GetWindow<WindowCanThrowGameplay>();
  // Both passes share one scene, so the second also checks that the enemy's count starts from its
  // own 0 while the player's text stays at 10000.
  for (const bool playerTurn : {true, false}) {
    game->SetIsPlayerTurn(playerTurn);
    const GameplayHud* hud = (playerTurn ? window->PlayerGameHud : window->EnemyGameHud).get();
    const GameplayHud* other = (playerTurn ? window->EnemyGameHud : window->PlayerGameHud).get();
    const std::string otherBefore = other->moneyText->text;
    game->OnRewardCollected(10000);  // large, so that one frame short of the end shows
    std::vector<int> shown;
    // Entry i is the text after i + 1 frames. Thirty frames run nine past the end of the count, so
    // the last entry shows that the total stays put.
    for (int frame = 0; frame < 30; ++frame) {
      engine().Step();
      shown.push_back(std::stoi(hud->moneyText->text));
    }
    // 0.35 s is 21 frames of 1/60 s: the count is short of the total on the 20th frame and
    // on it from the 21st.
    EXPECT_LT(shown[19], 10000) << (playerTurn ? "player" : "enemy");
    // One frame short of the end, OutQuad gives 1 - (1/21)², about 9977 of 10000, which lies
    // between the two bounds.
    EXPECT_GT(shown[19], 9900);
    EXPECT_EQ(shown[20], 10000);
    EXPECT_EQ(shown[29], 10000);
    // The library's default ease (OutQuad): 10 of 21 frames in, 72.6 % of the way.
    EXPECT_NEAR(shown[9], 7256, 15);
    EXPECT_EQ(other->moneyText->text, otherBefore) << "the other side's money is its own";
  }
}

TEST_F(GameplayHudTest, SpeedReadOutShowsTheSquaredSpeedWhileWatching) {
  GameObject& can = GameObject::Create("Can");
  auto& body = can.AddComponent<physics3d::Rigidbody>();
  // Without gravity the body keeps the velocity set below, so the squared speed comes out as the
  // exact 3² + 4² = 25.
  body.useGravity = false;
  Throwable& throwable = can.AddComponent<Throwable>();
  SpeedMagnitudeDisplay& display = *window->speedMagnitudeDisplay;
  const ui::TextLabel& text = *display.speedText;

  body.SetVelocity({3, 4, 0});
  engine().Step();
  EXPECT_EQ(text.text, "") << "not watching yet";

  display.ProvideThrowable(&throwable);
  engine().Step();
  EXPECT_EQ(text.text, "25");
  body.SetVelocity({0.5f, 0, 0});
  engine().Step();
  EXPECT_EQ(text.text, "0.25");

  // Clearing stops the updates but leaves the last text standing: the squared speed is now 1, yet
  // 0.25 stays on show.
  display.ClearThrowable();
  body.SetVelocity({1, 0, 0});
  engine().Step();
  EXPECT_EQ(text.text, "0.25");
}

// The text uses the fewest digits that read back as the same float: 123456789 is stored as
// 123456792 and shown as 123456790. Plain notation holds down to 0.0001, while 0.00001 and 1e9
// switch to an exponent with a sign and at least two digits.
TEST(SpeedMagnitudeText, DefaultFloatForm) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0"},          {25.0f, "25"},          {12.5f, "12.5"},         {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {123456789.0f, "123456790"},
      {1e9f, "1E+09"},      {1.5e10f, "1.5E+10"},   {3.4028235e38f, "3.4028235E+38"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(SpeedMagnitudeDisplay::FormatDefault(value), text) << value;
}

}  // namespace
}  // namespace cantoss::testing
