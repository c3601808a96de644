// The match controller in a small match scene: what it wires when the scene starts, setup,
// scripted throws through the real launcher, can, slot volumes and revive spot, the end
// tests and the outcome, cameras, markers and the enemy's delayed throw.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "MatchScene.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/script/EventDispatchManager.h"
#include "platform/script/VariablesManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cantoss::match_tests {
namespace {

using script::EventDispatchManager;

// Indexes of the thrown-can images now active, as a set, so a test can compare the exact pattern
// at once: {0} means that the first image is lit and no other is.
std::set<int> Lit(const GameplayHud* hud) {
  std::set<int> lit;
  for (size_t i = 0; i < hud->thrownCanImages.size(); ++i) {
    if (hud->thrownCanImages[i]->gameObject().activeSelf()) lit.insert(static_cast<int>(i));
  }
  return lit;
}

float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

// Counts the outcome events and the named throw events, with their senders.
struct Recorder {
  // One vector takes all four outcomes, so its order is the order in which these listeners ran.
  // Listening starts here: whatever was raised before the recorder was built leaves no trace, and
  // tests therefore build it after their own preparation.
  explicit Recorder(CanThrowGameManager& game) {
    game.onGameplayComplete.AddListener([this] { outcomes.push_back("complete"); });
    game.onGameTied.AddListener([this] { outcomes.push_back("tied"); });
    game.onGameOverLost.AddListener([this] { outcomes.push_back("lost"); });
    game.onGameCompleteWon.AddListener([this] { outcomes.push_back("won"); });
    // Name and sender are pushed together, so throws[i] and senders[i] belong to the same event.
    // The captured name points to a string literal and stays valid as long as the listener does.
    for (const char* name : {"onPlayerThrow", "onEnemyThrow"}) {
      ids.push_back(EventDispatchManager::Subscribe(name, [this, name](GameObject* sender) {
        throws.push_back(name);
        senders.push_back(sender);
      }));
    }
  }
  std::vector<std::string> outcomes;
  std::vector<std::string> throws;
  std::vector<GameObject*> senders;
  std::vector<ListenerId> ids;
};

class ControllerTest : public MatchSceneTest {
 protected:
  // Setup by the controller's own handler: slot values as reported by the slots.
  void Populate(std::initializer_list<int32_t> values) {
    // No prize objects are involved, only the numbers. Each value counts as one filled slot, even
    // a 0, and in the default scene the third one concludes setup.
    for (int32_t v : values) game->OnRewardPopulated(v);
  }
  // The turn must be set first, because OnRewardCollected is told only the value and pays
  // whoever's turn it is. The turn stays as set here, so a test that depends on it afterwards sets
  // it again.
  void Collect(bool byPlayer, int32_t value) {
    game->SetIsPlayerTurn(byPlayer);
    game->OnRewardCollected(value);
  }
};

// --- the scene starting ---------------------------------------------------------------

TEST_F(ControllerTest, FirstRunTakesTheLevelSpawnsItsPrizesAndHandsTheCanToTheLauncher) {
  LoadMatch({.prizeSlotCount = 2, .unlocks = true});
  EXPECT_EQ(game->levelData().PrizeSlotCount, 2);
  EXPECT_TRUE(PrizeManager::Instance()->hasSpawnedOnce());
  EXPECT_EQ(PrizeManager::Instance()->enabledPrizes.size(), 4u) << "the level's four prizes, beside the table";
  EXPECT_TRUE(game->hasUnlockAvailable());
  EXPECT_TRUE(script::VariablesManager::GetGlobal("NextLevelUnlocks").AsBool()) << "published for the action lists";
  EXPECT_EQ(game->currentThrowable(), can);
  EXPECT_EQ(thrower->HeldCan(), can);
  EXPECT_EQ(window, WindowManager::GetWindow<WindowCanThrowGameplay>());
  // Before setup concludes the count is INT32_MIN and not 0, which keeps this state apart from a
  // table whose rewards have all been won.
  EXPECT_EQ(game->rewardsLeftCount(), INT32_MIN) << "nothing is left to win before setup";
  // Exactly one listener matters here: with two, a single arrival would be counted twice and the
  // throw would be unlocked too early.
  EXPECT_EQ(EventDispatchManager::ListenerCount("onCharacterReachMarker"), 1u);
  EXPECT_TRUE(game->IsPlayerTurn());
  EXPECT_FALSE(game->HasConcludedRewardsSetup());
}

TEST_F(ControllerTest, ALevelWithoutUnlockPublishesFalse) {
  LoadMatch({.unlocks = false});
  EXPECT_FALSE(game->hasUnlockAvailable());
  EXPECT_FALSE(script::VariablesManager::GetGlobal("NextLevelUnlocks").AsBool());
}

TEST_F(ControllerTest, EachTapeIsListenedToOnOneClaimEventOnly) {
  for (bool rewardOnly : {false, true}) {
    SCOPED_TRACE(rewardOnly ? "reward-only" : "prize events");
    // The fixture has already been set up once for this test, so each pass takes that scene down
    // and builds a new one. The last scene is left for the framework's own TearDown. Pointers such
    // as game and tapes must not be kept from one pass to the next.
    TearDown();
    SetUp();
    LoadMatch({.rewardOnlySubscribeMode = rewardOnly});
    for (TapeBump* tape : tapes) {
      // The two counts swap between the modes and always add up to one, so a claim has a single
      // route into the controller.
      EXPECT_EQ(tape->claimRewardEvent.GetRunTimeListenerCount(), rewardOnly ? 1u : 0u);
      EXPECT_EQ(tape->claimPrizeEvent.GetRunTimeListenerCount(), rewardOnly ? 0u : 1u);
      EXPECT_EQ(tape->PrizeSlot->onRewardPopulated.GetRunTimeListenerCount(), 1u);
    }
  }
}

// --- setup ------------------------------------------------------------------------------

TEST_F(ControllerTest, SlotsAcceptPrizesOnlyWhileThePlayerHoldsOne) {
  LoadMatch();
  // The selector's events are raised by hand, with no touch input. The argument is null, so
  // hasSelectedItem has to follow the event itself and not the prize passed with it.
  auto* selector = game->selectPrizeByFinger.get();
  auto slotsOpen = [this] {
    int open = 0;
    for (TapeBump* t : tapes) open += t->PrizeSlot->isGameManagerSelectionActive() ? 1 : 0;
    return open;
  };
  selector->onSelected.Invoke(nullptr);
  EXPECT_TRUE(game->hasSelectedItem());
  EXPECT_EQ(slotsOpen(), kTapeCount);
  selector->onDeselected.Invoke(nullptr);
  EXPECT_FALSE(game->hasSelectedItem());
  EXPECT_EQ(slotsOpen(), 0);

  // A deselection with nothing held changes nothing.
  tapes[1]->PrizeSlot->SetSelectionActive(true);
  // The first deselection already cleared the held state. This slot was opened behind the
  // controller's back, so finding it still open shows that the handler left the slots alone
  // instead of closing them all again.
  selector->onDeselected.Invoke(nullptr);
  EXPECT_TRUE(tapes[1]->PrizeSlot->isGameManagerSelectionActive());
}

TEST_F(ControllerTest, FillingTheLevelsSlotsConcludesSetupAndClearsTheUnplacedPrizes) {
  LoadMatch({.prizeSlotCount = 3});
  Place(0, "duck");
  Place(1, "gem");
  EXPECT_FALSE(game->HasConcludedRewardsSetup());
  // The duck is worth 10 and the gem 75, which makes 85; the ball adds 5 for the 90 below. Money
  // on the table is summed as slots fill, while the count of rewards left waits for the level's
  // last slot.
  EXPECT_EQ(game->wealthOnTableLeft(), 85);
  EXPECT_EQ(game->rewardsPopulatedCount(), 2);
  EXPECT_EQ(game->rewardsLeftCount(), INT32_MIN);

  Place(2, "ball");
  EXPECT_TRUE(game->HasConcludedRewardsSetup());
  EXPECT_EQ(game->rewardsLeftCount(), 3);
  EXPECT_EQ(game->wealthOnTableLeft(), 90);
  // The unplaced prizes shrink before they go, so they would still be found right after the last
  // placement. The wait has to outlast that animation.
  StepSeconds(3.0f);
  EXPECT_EQ(engine().FindObjectsOfType<Prize>().size(), 3u) << "the four unplaced prizes shrank away";
}

// --- scripted throws ------------------------------------------------------------------

struct ThrowCase {
  // Becomes the suffix of the test's name, so it may hold only characters that googletest accepts
  // there: letters, digits and underscores.
  const char* name;
  bool playerTurn;
};

class ThrowIntoASlot : public ControllerTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowIntoASlot, PaysTheThrowerExactlyOnceAndEndsTheTurnAfterTheReviveWait) {
  // Both parameters run the same body. This flag only picks which side's counters, HUD and table
  // should change, and the opposite side is then checked to be untouched.
  const bool player = GetParam().playerTurn;
  LoadMatch();
  Place(0, "duck");
  Prize& gem = Place(1, "gem");
  Place(2, "ball");
  Recorder rec(*game);
  game->SetIsPlayerTurn(player);
  // Either view starts with the follow camera hidden, so the check after the throw shows what the
  // throw itself did to it: switched on for the player, left off for the enemy.
  if (player) {
    game->DisplayGameplayCamera();
  } else {
    game->DisplayWaitingCamera();
  }
  // Stays at -1 until the can reports its stop. The assertion after the reset relies on this to
  // tell a throw that stopped from one that ended in some other way.
  int stopFrame = -1;
  can->onCanStop.AddListener([&] { stopFrame = static_cast<int>(Time::frameCount()); });
  // Emptied so that the last haptic looked at after the reset can only come from this throw.
  haptics::Haptics::Current().ClearHistory();

  ThrowTo(InTape(1));
  EXPECT_TRUE(game->IsCanRolling());
  EXPECT_EQ(player ? game->playerThrowCount() : game->enemyThrowCount(), 1);
  GameplayHud* hud = (player ? window->PlayerGameHud : window->EnemyGameHud).get();
  EXPECT_EQ(Lit(hud), (std::set<int>{0})) << "the first throw lights image 0";
  EXPECT_EQ(rec.throws, (std::vector<std::string>{player ? "onPlayerThrow" : "onEnemyThrow"}));
  EXPECT_EQ(rec.senders, (std::vector<GameObject*>{&game->gameObject()}));
  EXPECT_EQ(game->canFollow->gameObject().activeSelf(), player) << "the follow camera shows on a player's throw only";

  ASSERT_TRUE(WaitForReset());
  const int resetFrame = static_cast<int>(Time::frameCount());
  ASSERT_GE(stopFrame, 0);
  // 0.85 s at 60 frames a second is 51 frames. The tolerance of 1.5 accepts 50 to 52, because the
  // wait can only end on a whole frame and the sums of frame times are rounded.
  EXPECT_NEAR(resetFrame - stopFrame, 0.85f * 60, 1.5f) << "reviveWaitTime after the stop";
  EXPECT_EQ(player ? game->playerWealth() : game->enemyWealth(), 75);
  EXPECT_EQ(player ? game->enemyWealth() : game->playerWealth(), 0);
  // The three prizes made 90, and the gem's 75 has been taken off: 90 - 75 = 15.
  EXPECT_EQ(game->wealthOnTableLeft(), 15);
  EXPECT_EQ(game->rewardsLeftCount(), 2);
  RewardsTable* winner = player ? playerTable : enemyTable;
  RewardsTable* other = player ? enemyTable : playerTable;
  ASSERT_EQ(winner->prizes().size(), 1u);
  // Compared by address: the very prize that lay in the slot must now be on the winner's table,
  // not another one of equal value.
  EXPECT_EQ(winner->prizes().front().get(), &gem);
  EXPECT_TRUE(other->prizes().empty());
  // By the reset the count-up has ended, so the text shows the total itself and not a number on
  // the way to it.
  EXPECT_EQ(Money(hud), "75");

  // The reset: the can back at its start, with the launcher, the turn over.
  EXPECT_FALSE(game->IsCanRolling());
  EXPECT_LT(Distance(can->transform().position(), kCanStart), 1e-3f);
  EXPECT_EQ(thrower->HeldCan(), can);
  ASSERT_NE(haptics::Haptics::Current().last(), nullptr);
  EXPECT_EQ(haptics::Haptics::Current().last()->type, haptics::HapticTypes::LightImpact);
  EXPECT_TRUE(rec.outcomes.empty()) << "the end tests are the flow's to run";

  // Time for a late or repeated payout to show itself. A second one would make the wealth 150 or
  // the rewards left 1.
  StepSeconds(2.0f);
  EXPECT_EQ(player ? game->playerWealth() : game->enemyWealth(), 75) << "paid once";
  EXPECT_EQ(game->rewardsLeftCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothSides, ThrowIntoASlot,
                         ::testing::Values(ThrowCase{"Player", true}, ThrowCase{"Enemy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, AThrowThatFallsOffTheEndIsRevivedAndEndsTheTurn) {
  LoadMatch();
  Place(0, "duck");
  Place(1, "gem");
  Place(2, "ball");
  // A throw ends either by a stop or by a revive. Counting the stops proves that this one took the
  // second path, and both paths must lead to the same reset.
  int stops = 0;
  can->onCanStop.AddListener([&] { ++stops; });
  ThrowTo(kOffTheEnd);
  StepSeconds(0.3f);
  EXPECT_FALSE(game->ShouldTransitionToNextTurn());
  ASSERT_TRUE(WaitForReset());
  EXPECT_EQ(stops, 0) << "revived, not stopped";
  EXPECT_FALSE(game->IsCanRolling());
  EXPECT_EQ(thrower->HeldCan(), can);
  EXPECT_LT(Distance(can->transform().position(), kCanStart), 1e-3f);
  EXPECT_EQ(game->playerWealth(), 0);
  EXPECT_EQ(game->rewardsLeftCount(), 3);
  // An active ColliderBump marks a tape that has been used, so the reset has to switch every one
  // of them off before the next throw.
  for (TapeBump* t : tapes) EXPECT_FALSE(t->ColliderBump->activeSelf()) << "tapes re-armed";
}

TEST_F(ControllerTest, AThrowThatWinsNothingChangesNoWealthButStillEndsTheTurn) {
  LoadMatch();
  Place(0, "duck");
  Place(1, "gem");
  Place(2, "ball");
  // All three slots hold a prize, so a payout made by mistake would show in the wealth, in the 90
  // on the table or in the count of three.
  ThrowTo(kOnPlainTable);
  ASSERT_TRUE(WaitForReset());
  EXPECT_EQ(game->playerWealth(), 0);
  EXPECT_EQ(game->enemyWealth(), 0);
  EXPECT_EQ(game->wealthOnTableLeft(), 90);
  EXPECT_EQ(game->rewardsLeftCount(), 3);
}

TEST_F(ControllerTest, InRewardOnlyModeTheWonPrizeStaysInItsSlot) {
  LoadMatch({.rewardOnlySubscribeMode = true});
  Prize& duck = Place(0, "duck");
  Place(1, "gem");
  Place(2, "ball");
  ThrowTo(InTape(0));
  ASSERT_TRUE(WaitForReset());
  // The money side works as in the other mode, 90 - 10 = 80 with two rewards left. Only the
  // prize's move to a table is left out, so RewardGiven is what tells a prize already paid from
  // one still to be won.
  EXPECT_EQ(game->playerWealth(), 10);
  EXPECT_EQ(game->wealthOnTableLeft(), 80);
  EXPECT_EQ(game->rewardsLeftCount(), 2);
  EXPECT_TRUE(playerTable->prizes().empty());
  EXPECT_TRUE(enemyTable->prizes().empty());
  EXPECT_EQ(tapes[0]->PrizeSlot->Prize(), &duck);
  EXPECT_TRUE(duck.RewardGiven());
}

TEST_F(ControllerTest, RetryPutsTheCanBackDuringThePlayersTurnOnly) {
  LoadMatch();
  const Vector3 elsewhere{0.4f, 0.06f, 0.8f};
  // The can has not been thrown here, so the retry has nothing to end and only moves it. Each pass
  // sets it down elsewhere first; in the enemy's turn it must still be lying there after the call.
  for (bool player : {false, true}) {
    can->transform().SetPosition(elsewhere);
    game->SetIsPlayerTurn(player);
    game->RetryPlayerThrow();
    EXPECT_LT(Distance(can->transform().position(), player ? kCanStart : elsewhere), 1e-4f) << player;
  }
}

// Retrying while the can still rolls ends that throw as a fall off the table does: the can
// is spent and the turn is over. Putting the can back and nothing more would leave the match
// waiting for a stop that never comes; taking the throw back would let a player throw again
// and again until a throw pays.
TEST_F(ControllerTest, RetryWhileTheCanRollsEndsTheThrowAndTheTurn) {
  LoadMatch();
  Place(0, "duck");
  int revives = 0;
  spot->OnRevive.AddListener([&] { ++revives; });
  game->SetIsPlayerTurn(true);
  // Starting on bare table keeps the can out of the slot volumes. The launcher then throws it for
  // real, so the throw count and the rolling state are set the way a match sets them.
  can->transform().SetPosition(kOnPlainTable);
  thrower->ThrowInRandomArcDirection();
  ASSERT_TRUE(game->IsCanRolling());
  ASSERT_EQ(game->playerThrowCount(), 1);
  engine().StepFrames(5);  // in flight, before any stop test

  game->RetryPlayerThrow();
  // No frame is stepped between the retry and these checks: the revive, the reset and the end of
  // the turn must all be complete when the call returns.
  EXPECT_EQ(revives, 1) << "ended as a revive ends it";
  EXPECT_LT(Distance(can->transform().position(), kCanStart), 1e-4f);
  EXPECT_FALSE(can->IsThrown());
  EXPECT_FALSE(game->IsCanRolling());
  EXPECT_TRUE(game->ShouldTransitionToNextTurn()) << "the turn is over";
  EXPECT_TRUE(thrower->IsProvided()) << "the launcher holds the can for the next turn";
  EXPECT_EQ(game->playerThrowCount(), 1) << "the can is spent";
  EXPECT_EQ(Lit(window->PlayerGameHud.get()), (std::set<int>{0}));
  EXPECT_EQ(game->playerWealth(), 0);

  // Nothing of the ended throw is left waiting: no later reset, no payout.
  game->SetShouldTransitionToNextTurn(false);
  StepSeconds(3.0f);
  EXPECT_FALSE(game->ShouldTransitionToNextTurn());
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(game->wealthOnTableLeft(), 10);
}

// A can taken back from inside a slot volume leaves it; a later throw that rests elsewhere
// must not be paid that slot's prize.
TEST_F(ControllerTest, RetryOfACanInsideASlotLeavesThatSlotUnpaid) {
  LoadMatch();
  Place(0, "duck");
  Place(1, "gem");
  game->SetIsPlayerTurn(true);
  ThrowTo(InTape(0));
  engine().StepFrames(5);  // inside tape 1's volume, in the grace time
  game->RetryPlayerThrow();
  ASSERT_TRUE(game->ShouldTransitionToNextTurn());
  game->SetShouldTransitionToNextTurn(false);
  // The retry moved the can without rolling it out of the volume. These frames give the physics
  // the steps in which to notice that the can has left.
  engine().StepFrames(3);

  ThrowTo(kOnPlainTable);
  ASSERT_TRUE(WaitForReset());
  EXPECT_EQ(game->playerWealth(), 0);
  // Duck and gem are both still there, 10 + 75. If the first slot had kept hold of the can, this
  // would read 75 and the player would have 10.
  EXPECT_EQ(game->wealthOnTableLeft(), 85);
}

TEST_F(ControllerTest, TheRetryButtonShowsDuringThePlayersTurnOnly) {
  LoadMatch();
  GameObject& button = window->retryThrowButton->gameObject();
  // The turn flag already reads as the player's right after loading, yet the button is hidden.
  // SetIsPlayerTurn is what shows it, not the flag's starting value.
  EXPECT_FALSE(button.activeSelf()) << "hidden while nobody throws";
  game->SetIsPlayerTurn(true);
  EXPECT_TRUE(button.activeSelf()) << "the player's turn";
  ThrowTo(kOnPlainTable);
  EXPECT_TRUE(button.activeSelf()) << "while the can rolls";
  ASSERT_TRUE(WaitForReset());
  // The test has not changed the turn itself here, so it is the reset that hides the button,
  // before any flow hands the turn on.
  EXPECT_FALSE(button.activeSelf()) << "the player's turn is over once the can is reset";
  game->SetIsPlayerTurn(false);
  EXPECT_FALSE(button.activeSelf()) << "the enemy's turn";
}

// A can that never comes to rest (here: no speed counts as slow) is put back after the roll
// limit, as if it had fallen off the table, and the turn goes on.
TEST_F(ControllerTest, AThrowThatNeverComesToRestEndsAtTheRollLimit) {
  LoadMatch();
  // Shortened for the test. The two waits below enclose it: at 3.5 s the can must still count as
  // rolling, and at 4.5 s it must have been put back.
  game->rollTimeLimit = 4.0f;
  can->minimumSpeedMagnitude.constantValue = 0.0f;
  int revives = 0;
  spot->OnRevive.AddListener([&] { ++revives; });
  game->SetIsPlayerTurn(true);
  ThrowTo(kOnPlainTable);
  StepSeconds(3.5f);
  EXPECT_TRUE(game->IsCanRolling()) << "not yet";
  EXPECT_EQ(revives, 0);
  StepSeconds(1.0f);
  EXPECT_EQ(revives, 1);
  EXPECT_FALSE(game->IsCanRolling());
  EXPECT_TRUE(game->ShouldTransitionToNextTurn());
  EXPECT_LT(Distance(can->transform().position(), kCanStart), 1e-4f);
  EXPECT_TRUE(log().Contains("without coming to rest")) << "and it says so";

  // The watch of a throw that ended in time does nothing to the next one.
  can->minimumSpeedMagnitude.constantValue = 1.2f;
  // Each reset raises this flag and nothing here consumes it, so it is lowered before the next
  // throw, as the flow would do between turns.
  game->SetShouldTransitionToNextTurn(false);
  ThrowTo(kOnPlainTable);
  ASSERT_TRUE(WaitForReset());
  game->SetShouldTransitionToNextTurn(false);
  can->minimumSpeedMagnitude.constantValue = 0.0f;
  // This throw cannot come to rest either, but its own limit is 4 s and only 2.5 s are stepped. A
  // further revive could therefore only come from the watch of the throw before it, which ended by
  // a normal stop.
  ThrowTo(kOnPlainTable);
  StepSeconds(2.5f);  // the previous throw's watch would fire about now
  EXPECT_EQ(revives, 1);
  EXPECT_TRUE(game->IsCanRolling());
}

TEST_F(ControllerTest, TheThrownCanImageIsTheCountBeforeTheThrowAndExtraThrowsLightNothing) {
  LoadMatch();
  for (bool player : {true, false}) {
    game->SetIsPlayerTurn(player);
    GameplayHud* hud = (player ? window->PlayerGameHud : window->EnemyGameHud).get();
    const int images = static_cast<int>(hud->thrownCanImages.size());
    // One release more than there are images. With three images the calls would use the indexes 0,
    // 1, 2 and 3: the last has no image and must be passed over without harm, while the throw
    // count still goes up to 4.
    for (int i = 0; i <= images; ++i) game->OnReleased();
    std::set<int> all;
    for (int i = 0; i < images; ++i) all.insert(i);
    EXPECT_EQ(Lit(hud), all);
    EXPECT_EQ(player ? game->playerThrowCount() : game->enemyThrowCount(), images + 1);
  }
}

TEST_F(ControllerTest, OverlappingMoneyCountUpsEndOnTheLaterTotal) {
  LoadMatch();
  Populate({10, 25, 5});
  game->OnRewardCollected(10);
  engine().StepFrames(6);  // 0.1 s into the first count-up
  // The second count-up starts while the first is still running. If the older one went on writing,
  // the text could jump between the two or end on 10.
  game->OnRewardCollected(25);
  engine().StepFrames(3);
  // std::stoi throws if the text does not start with a number, so this also holds the HUD to a
  // plain figure at every moment of the count-up.
  const int mid = std::stoi(Money(window->PlayerGameHud.get()));
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 35);
  StepSeconds(0.5f);
  EXPECT_EQ(Money(window->PlayerGameHud.get()), "35");
  EXPECT_EQ(game->playerWealth(), 35);
}

TEST_F(ControllerTest, HudRequestsGoToTheWindowAndAResetHidesBoth) {
  LoadMatch();
  // Compared without a tolerance: a fade has to set its end value exactly, not just come close.
  // Each half-second wait must be longer than the fade.
  auto alpha = [](const Ref<GameplayHud>& hud) { return hud->CanvasGroup->alpha; };
  game->DisplayBothHuds();
  StepSeconds(0.5f);
  EXPECT_EQ(alpha(window->PlayerGameHud), 1.0f);
  EXPECT_EQ(alpha(window->EnemyGameHud), 1.0f);
  game->DisplayEnemyHud();
  StepSeconds(0.5f);
  EXPECT_EQ(alpha(window->PlayerGameHud), 0.0f);
  EXPECT_EQ(alpha(window->EnemyGameHud), 1.0f);
  game->DisplayPlayerHud();
  StepSeconds(0.5f);
  EXPECT_EQ(alpha(window->PlayerGameHud), 1.0f);
  game->ResetCan();
  StepSeconds(0.5f);
  EXPECT_EQ(alpha(window->PlayerGameHud), 0.0f);
  EXPECT_EQ(alpha(window->EnemyGameHud), 0.0f);
}

// --- end tests and outcome ------------------------------------------------------------

TEST_F(ControllerTest, AGameOverTestBeforeSetupHasConcludedEndsPlayAtOnce) {
  for (bool enemyTest : {false, true}) {
    SCOPED_TRACE(enemyTest ? "enemy" : "player");
    TearDown();
    SetUp();
    LoadMatch();
    Recorder rec(*game);
    // The rewards left still read INT32_MIN here, and that ends play just as an empty table does.
    // The end tests are therefore only meaningful once setup has concluded.
    EXPECT_TRUE(enemyTest ? game->CheckEarlyEnemyGameOver() : game->CheckEarlyPlayerGameOver());
    // The scene wiring (bound in the scene, so it runs before this test's listener)
    // evaluates at once: 0 to 0.
    EXPECT_EQ(rec.outcomes, (std::vector<std::string>{"tied", "complete"}));
    EXPECT_FALSE(game->ShouldTransitionToNextTurn());
  }
}

struct EndCase {
  const char* name;
  bool allowEarlyExit;
  int32_t player, enemy, onTable;  // wealth won and still on the table
  int enemyThrows;                  // of maxThrowCount 3
  bool enemyTest;                   // which end test runs
  // True means that the complete event is raised and the turn is not passed on; false means that
  // no outcome is raised and the match moves to the next turn. The test checks both halves.
  bool ended;
};

class EndTests : public ControllerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTests, EndPlayOnlyWhenRewardsOrEnemyThrowsRunOutOrTheEnemyCannotCatchUp) {
  const EndCase& c = GetParam();
  // With the evaluation left unwired, the complete event does not lead on to won, lost or tied, so
  // the recorder shows the end test's own event alone.
  LoadMatch({.allowEarlyExit = c.allowEarlyExit, .maxThrowCount = 3, .wireEvaluateGameOver = false});
  const bool emptyTable = c.onTable == 0;
  if (emptyTable) {
    Populate({c.player, c.enemy, 0});
  } else {
    Populate({c.player, c.enemy, c.onTable});
  }
  Collect(true, c.player);
  Collect(false, c.enemy);
  // A slot worth nothing still counts as a reward to be won. Collecting it brings the count from 1
  // to 0 and leaves both sides' wealth as it was.
  if (emptyTable) Collect(true, 0);
  ASSERT_EQ(game->wealthOnTableLeft(), c.onTable);
  ASSERT_EQ(game->rewardsLeftCount(), emptyTable ? 0 : 1);
  // OnReleased counts a throw for whoever's turn it is, and the last Collect may have left it the
  // player's.
  game->SetIsPlayerTurn(false);
  for (int i = 0; i < c.enemyThrows; ++i) game->OnReleased();
  Recorder rec(*game);

  const bool ended = c.enemyTest ? game->CheckEarlyEnemyGameOver() : game->CheckEarlyPlayerGameOver();
  EXPECT_EQ(ended, c.ended);
  EXPECT_EQ(rec.outcomes, c.ended ? std::vector<std::string>{"complete"} : std::vector<std::string>{});
  EXPECT_EQ(game->ShouldTransitionToNextTurn(), !c.ended);
}

// Strictly behind means that a possible tie keeps play going: 10 + 15 = 25 is not less than 25.
// With 10 against 30 it is the player who cannot catch up, 10 + 15 < 30, and that ends nothing.
// The 5 to 5 cases switch early exit off, so only the throw count or the empty table can decide
// them.
INSTANTIATE_TEST_SUITE_P(
    Table, EndTests,
    ::testing::Values(
        // allowEarlyExit, player 30, enemy 10, 15 left: 10 + 15 < 30, the enemy cannot catch up.
        EndCase{"EarlyExitEndsAfterThePlayersTurn", true, 30, 10, 15, 0, false, true},
        EndCase{"EarlyExitEndsAfterTheEnemysTurn", true, 30, 10, 15, 0, true, true},
        EndCase{"EarlyExitNeedsTheEnemyStrictlyBehind", true, 25, 10, 15, 0, false, false},
        EndCase{"APlayerWhoCannotCatchUpPlaysOn", true, 10, 30, 15, 0, false, false},
        EndCase{"WithoutEarlyExitPlayGoesOn", false, 30, 10, 15, 0, false, false},
        EndCase{"ThePlayersTestIgnoresTheThrowCount", false, 5, 5, 15, 3, false, false},
        EndCase{"TheEnemysLastThrowEndsPlay", false, 5, 5, 15, 3, true, true},
        EndCase{"BeforeTheEnemysLastThrowPlayGoesOn", false, 5, 5, 15, 2, true, false},
        EndCase{"NoRewardsLeftEndsAfterThePlayersTurn", false, 5, 5, 0, 0, false, true},
        EndCase{"NoRewardsLeftEndsAfterTheEnemysTurn", false, 5, 5, 0, 0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutcomeCase {
  const char* name;
  int32_t player, enemy;
  // The word the Recorder pushes for the expected event.
  const char* outcome;
};

class Outcome : public ControllerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, OnlyAStrictlyHigherPlayerWealthWins) {
  const OutcomeCase& c = GetParam();
  LoadMatch({.wireEvaluateGameOver = false});
  // The 40 is never collected. It stays on the table to show that the outcome compares only what
  // each side has won: at 10 to 20 the player loses, although the money left could have turned the
  // match.
  Populate({c.player, c.enemy, 40});
  Collect(true, c.player);
  Collect(false, c.enemy);
  Recorder rec(*game);
  game->EvaluateGameOver();
  EXPECT_EQ(rec.outcomes, (std::vector<std::string>{c.outcome}));
  game->EvaluateGameOver();
  EXPECT_EQ(rec.outcomes, (std::vector<std::string>{c.outcome, c.outcome})) << "each call raises its outcome";
}

INSTANTIATE_TEST_SUITE_P(Table, Outcome,
                         ::testing::Values(OutcomeCase{"NothingToNothingIsATie", 0, 0, "tied"},
                                           OutcomeCase{"EqualWealthIsATie", 20, 20, "tied"},
                                           OutcomeCase{"LowerIsALoss", 10, 20, "lost"},
                                           OutcomeCase{"HigherIsAWin", 20, 10, "won"},
                                           OutcomeCase{"OneDollarAheadIsAWin", 11, 10, "won"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, AWinOnAnUnlockingLevelPutsTheUnlockedPrizeInItsBoxAtTheEndOfTheFrame) {
  LoadMatch({.unlocks = true, .wireEvaluateGameOver = false});
  Populate({30, 10, 5});
  // The enemy collects nothing, so 30 to 0 is a clear win.
  Collect(true, 30);
  const size_t prizesBefore = engine().FindObjectsOfType<Prize>().size();
  Prize* unlockedAtWin = nullptr;
  // Searching inside the win event fixes the order: the prize must already exist when listeners
  // hear of the win, so that they can show it. It is found by its object's name, since the
  // controller hands out no pointer here.
  game->onGameCompleteWon.AddListener([&] {
    for (Prize* p : engine().FindObjectsOfType<Prize>()) {
      if (p->gameObject().name() == "Gold Trophy") unlockedAtWin = p;
    }
  });
  game->EvaluateGameOver();
  ASSERT_NE(unlockedAtWin, nullptr) << "made before the win is raised";
  EXPECT_EQ(engine().FindObjectsOfType<Prize>().size(), prizesBefore + 1);
  Transform* inside = UnlockBoxCutscene::Instance()->parent.get();
  EXPECT_NE(unlockedAtWin->transform().parent(), inside) << "not before the end of the frame";

  // One step carries the engine past the end of the frame, where the prize is moved into the box.
  // Its position and scale are then checked relative to that parent, so they hold wherever the box
  // stands.
  engine().Step();
  EXPECT_EQ(unlockedAtWin->transform().parent(), inside);
  EXPECT_LT(Distance(unlockedAtWin->transform().localPosition(), {0, 0.02f, 0}), 1e-4f);
  EXPECT_LT(Distance(unlockedAtWin->transform().localScale(), {0.5f, 0.5f, 0.5f}), 1e-4f);
}

TEST_F(ControllerTest, NoPrizeIsUnlockedOnALossATieOrALevelWithoutUnlock) {
  struct Case {
    bool unlocks;
    int32_t player, enemy;
  };
  // A loss, a tie, and a win on a level that unlocks nothing: each case lacks just one of the two
  // conditions for an unlock.
  for (const Case& c : {Case{true, 10, 30}, Case{true, 10, 10}, Case{false, 30, 10}}) {
    SCOPED_TRACE(std::to_string(c.player) + " to " + std::to_string(c.enemy));
    TearDown();
    SetUp();
    LoadMatch({.unlocks = c.unlocks, .wireEvaluateGameOver = false});
    Populate({c.player, c.enemy, 5});
    Collect(true, c.player);
    Collect(false, c.enemy);
    const size_t before = engine().FindObjectsOfType<Prize>().size();
    game->EvaluateGameOver();
    // A prize made late, at the end of the frame, would be missed without this step.
    engine().Step();
    EXPECT_EQ(engine().FindObjectsOfType<Prize>().size(), before);
  }
}

// --- markers, the enemy's throw -------------------------------------------------------

TEST_F(ControllerTest, TheSecondMarkerArrivalAndEveryOneAfterItUnlockTheThrow) {
  LoadMatch();
  int unlocks = 0;
  game->OnCharactersReachMarkers.AddListener([&] { ++unlocks; });
  // Unlock totals after each arrival: the first only counts, and from the second on each one
  // unlocks again. The test is thus for two or more arrivals, not for exactly two.
  const std::vector<int> expected = {0, 1, 2, 3};
  for (int arrival = 0; arrival < 4; ++arrival) {
    // The sender alternates between none and the can, because an arrival counts whoever reports
    // it.
    EventDispatchManager::Dispatch("onCharacterReachMarker", arrival % 2 ? &can->gameObject() : nullptr);
    EXPECT_EQ(unlocks, expected[static_cast<size_t>(arrival)]) << "arrival " << arrival + 1;
  }
  // Starts the count over, so one arrival is again not enough: the total stays at 3 and reaches 4
  // with the next.
  game->ResetMarkerReachCount();
  EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);
  EXPECT_EQ(unlocks, 3);
  EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);
  EXPECT_EQ(unlocks, 4);
}

TEST_F(ControllerTest, TheEnemyThrowsAfterOneSecondOfRealTimeEvenWhilePaused) {
  LoadMatch();
  Recorder rec(*game);
  game->SetIsPlayerTurn(false);
  // At scale 0 a wait in game time would never end. The two steps enclose the one second: nothing
  // after 0.9 s, the throw by 1.1 s.
  Time::SetTimeScale(0.0f);
  game->BeginEnemyPlayLogic();
  StepSeconds(0.9f);
  EXPECT_TRUE(rec.throws.empty());
  StepSeconds(0.2f);
  EXPECT_EQ(rec.throws, (std::vector<std::string>{"onEnemyThrow"}));
  EXPECT_EQ(game->enemyThrowCount(), 1);
  EXPECT_TRUE(game->IsCanRolling());
  // The scale is global state and not part of the scene, so the test puts back what it changed.
  Time::SetTimeScale(1.0f);
}

// --- cameras and switches -------------------------------------------------------------

TEST_F(ControllerTest, CameraSwitchesShowOneViewAndPutTheFollowCameraBack) {
  LoadMatch();
  auto active = [](const Ref<camera::VirtualCamera>& c) { return c->gameObject().activeSelf(); };
  GameObject& prizeSelector = game->selectPrizeByFinger->gameObject();
  Transform& follow = game->canFollow->transform();
  const Vector3 restPosition = follow.position();

  game->DisplaySetupCamera();
  EXPECT_TRUE(active(game->setupCamera));
  EXPECT_FALSE(active(game->playerGameplayCamera));
  EXPECT_TRUE(prizeSelector.activeSelf());

  // Moves the camera away as following a can would. Both switches below must hide it and also
  // return it to the position noted at the start, or the next throw would be followed from where
  // the last one ended.
  follow.SetPosition({3, 3, 3});
  game->DisplayGameplayCamera();
  EXPECT_FALSE(active(game->setupCamera));
  EXPECT_FALSE(prizeSelector.activeSelf());
  EXPECT_FALSE(active(game->adversaryCamera));
  EXPECT_FALSE(active(game->canFollow));
  EXPECT_LT(Distance(follow.position(), restPosition), 1e-4f);
  EXPECT_TRUE(active(game->playerGameplayCamera));

  // Called without a SetIsPlayerTurn, so it relies on the turn being the player's after loading;
  // an enemy's throw would leave the follow camera hidden.
  game->OnReleased();  // a player's throw shows the follow camera
  EXPECT_TRUE(active(game->canFollow));
  EXPECT_FALSE(game->SelectArrowByFinger->gameObject().activeSelf());
  follow.SetPosition({3, 3, 3});
  game->DisplayWaitingCamera();
  EXPECT_FALSE(active(game->playerGameplayCamera));
  EXPECT_FALSE(active(game->canFollow));
  EXPECT_LT(Distance(follow.position(), restPosition), 1e-4f);
  EXPECT_TRUE(active(game->adversaryCamera));
}

TEST_F(ControllerTest, ArrowAndPlacementSwitchesAndTheArrowReset) {
  LoadMatch();
  // The two switches get opposite states in each pass, so neither can pass the test by driving the
  // other's objects.
  for (bool state : {false, true}) {
    game->SetTouchArrowActive(state);
    game->SetRewardPlacementActive(!state);
    EXPECT_EQ(game->ArrowCanObjects[0]->activeSelf(), state);
    EXPECT_EQ(game->RewardPlacementObjects[0]->activeSelf(), !state);
  }
  ui::RectTransform* body = thrower->arrowPanel->pullArrowTransform.get();
  ASSERT_NE(body, nullptr);
  // The height holds the arrow's pull, so the reset must bring the 40 down to 0.
  body->SetSizeDelta({20, 40});
  game->ResetThrowArrowSize();
  EXPECT_EQ(body->sizeDelta().y, 0.0f);
}

// --- the end of the controller --------------------------------------------------------

TEST_F(ControllerTest, DestroyedItLeavesTheMarkerEventAndWhileQuittingItLeavesTheDispatcherAlone) {
  for (bool quitting : {false, true}) {
    SCOPED_TRACE(quitting ? "quitting" : "in play");
    TearDown();
    SetUp();
    LoadMatch();
    ASSERT_EQ(EventDispatchManager::ListenerCount("onCharacterReachMarker"), 1u);
    // Set before the destruction, because the controller reads it while being destroyed, which
    // happens in the step below. It is global, so it is cleared again before the checks.
    Application::SetQuitting(quitting);
    Destroy(&game->gameObject());
    engine().Step();
    Application::SetQuitting(false);
    EXPECT_EQ(EventDispatchManager::ListenerCount("onCharacterReachMarker"), 0u);
    // Two arrivals, since a single one never unlocks a throw: a listener left behind would act on
    // the second, on a controller that no longer exists.
    EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);  // reaches no one
    EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);
  }
}

}  // namespace
}  // namespace cantoss::match_tests
