// The match's authored state graph (data/match_flow.json) running whole matches in the
// test match scene with synthetic turns: the test plays the authored action lists'
// part (on each turn's start event, the two characters reach their markers) and both
// sides' throws, and the scene wiring evaluates the outcome when play ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../controller/MatchScene.h"
#include "platform/fsm/StateGraph.h"
#include "platform/script/EventDispatchManager.h"

namespace cantoss::match_tests {
namespace {

using script::EventDispatchManager;

// Serves as the path to read and as the name Parse gets, and the scripted matches hand the same
// path to LoadMatch, so the parse test and the whole matches cover one graph.
constexpr const char* kMatchFlow = "data/match_flow.json";

class MatchFlowAsset : public testing::EngineTest {};

// The names are compared as an ordered list, so reordering the states in the asset fails here even
// if the match would still play the same. Index 0 as the initial state therefore means Setup.
TEST_F(MatchFlowAsset, ReadsAsTheMatchsStates) {
  std::string text, error;
  ASSERT_TRUE(Resources::ReadAssetText(kMatchFlow, text, error)) << error;
  std::unique_ptr<fsm::StateGraph> graph = fsm::StateGraph::Parse(text, kMatchFlow, error);
  ASSERT_NE(graph, nullptr) << error;
  std::vector<std::string> names;
  for (const auto& s : graph->states.states) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Setup", "PlayerTurn", "PlayerCheck", "EnemyTurn", "EnemyCheck", "End", "Won", "Lost", "Tied"}));
  EXPECT_EQ(graph->initialStateIndex(), 0);
}

// One scripted match: the prizes placed in the three tapes, then where each throw ends,
// alternating player, enemy, player, ...
struct ScriptedMatch {
  // Becomes the suffix of the gtest case name, so it has to be unique in the suite and made of
  // letters, digits or underscores.
  const char* name;
  bool allowEarlyExit;
  bool unlocks;
  // Prize names by tape index: entry i is placed in tape i, the same index that InTape(i) aims at.
  std::vector<const char*> slots;
  std::vector<Vector3> throws;
  // One of Won, Lost or Tied. It is compared with the machine's state and also appended to
  // "onMatch" to get the expected event, so the two spellings must stay in step.
  const char* finalState;
  int32_t playerWealth, enemyWealth;
  int playerThrows, enemyThrows;
};

class MatchFlow : public MatchSceneTest, public ::testing::WithParamInterface<ScriptedMatch> {
 protected:
  // The part of the authored action lists: each turn's start walks both characters to
  // their markers; the enemy's can is put where its throw is to end before it is thrown.
  void Play(const ScriptedMatch& m) {
    // Subscribed while the machine is still in Setup and before the first Step, so the first
    // turn's start event is not missed.
    EventDispatchManager::Subscribe("onPlayerTurnStart", [this](GameObject*) { TurnStarted(true); });
    EventDispatchManager::Subscribe("onEnemyTurnStart", [this](GameObject*) { TurnStarted(false); });
    for (const char* e : {"onMatchWon", "onMatchLost", "onMatchTied"}) {
      EventDispatchManager::Subscribe(e, [this, e](GameObject*) { endEvents.push_back(e); });
    }
    _throws = m.throws;
    ASSERT_EQ(machine->currentStateName(), "Setup");
    EXPECT_TRUE(game->setupCamera->gameObject().activeSelf());
    EXPECT_TRUE(game->RewardPlacementObjects[0]->activeSelf());
    for (size_t i = 0; i < m.slots.size(); ++i) Place(static_cast<int>(i), m.slots[i]);

    // Caps the match at 7200 frames, two minutes at 60 frames a second. A graph that never reaches
    // an outcome leaves the loop here and is reported as stuck by the caller.
    for (int frame = 0; frame < 60 * 120 && !Finished(); ++frame) {
      const std::string& state = machine->currentStateName();
      // Sampled before each step, with repeats collapsed, so the list holds one entry per stay in
      // a state. A state entered and left inside a single Step would not appear.
      if (states.empty() || states.back() != state) states.push_back(state);
      // The flag limits the player to one throw per turn, and the active finger selector shows
      // that the characters' arrival has unlocked aiming. Throwing on the flag alone would skip
      // that lock.
      if (state == "PlayerTurn" && _awaitingPlayerThrow && game->SelectArrowByFinger->gameObject().activeSelf()) {
        _awaitingPlayerThrow = false;
        ThrowTo(NextThrow());
      }
      engine().Step();
    }
    // The loop tests Finished before its body, so the outcome state has not been recorded yet.
    // Adding it here makes End the second to last entry, which the test relies on.
    states.push_back(machine->currentStateName());
  }

  bool Finished() const {
    const std::string& s = machine->currentStateName();
    return s == "Won" || s == "Lost" || s == "Tied";
  }

  // Both sides draw from one queue in turn order. Past its end a throw lands on the plain table,
  // so an unexpected extra turn shows up as a wrong throw count and not as a read out of bounds.
  Vector3 NextThrow() { return _next < _throws.size() ? _throws[_next++] : kOnPlainTable; }

  // Runs inside the dispatch of the turn's start event. The player's throw is merely requested
  // here and made later by Play's loop, since aiming is still locked; the enemy's can must be in
  // place before the markers are reported.
  void TurnStarted(bool player) {
    EXPECT_EQ(game->IsPlayerTurn(), player);
    EXPECT_EQ(game->playerGameplayCamera->gameObject().activeSelf(), player);
    EXPECT_EQ(game->adversaryCamera->gameObject().activeSelf(), !player);
    EXPECT_EQ(game->ArrowCanObjects[0]->activeSelf(), player);
    EXPECT_FALSE(game->SelectArrowByFinger->gameObject().activeSelf()) << "locked until the markers";
    if (player) {
      _awaitingPlayerThrow = true;
    } else {
      can->transform().SetPositionAndRotation(NextThrow(), Quaternion::identity());
    }
    // The reset comes before the two reports, one per character; done after them, it would wipe
    // out the arrivals just counted.
    game->ResetMarkerReachCount();
    EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);
    EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);
  }

  std::vector<std::string> states;
  std::vector<std::string> endEvents;

 private:
  std::vector<Vector3> _throws;
  size_t _next = 0;
  bool _awaitingPlayerThrow = false;
};

TEST_P(MatchFlow, PlaysToItsOutcome) {
  const ScriptedMatch& m = GetParam();
  LoadMatch({.allowEarlyExit = m.allowEarlyExit, .maxThrowCount = 3, .unlocks = m.unlocks, .graph = kMatchFlow});
  ASSERT_NE(machine, nullptr);
  Play(m);
  // A failed ASSERT inside Play returns from Play alone, so this check is what stops the test
  // before the results of an unfinished match are compared.
  ASSERT_TRUE(Finished()) << "stuck in " << machine->currentStateName();
  EXPECT_EQ(machine->currentStateName(), m.finalState);
  EXPECT_EQ(game->playerWealth(), m.playerWealth);
  EXPECT_EQ(game->enemyWealth(), m.enemyWealth);
  EXPECT_EQ(game->playerThrowCount(), m.playerThrows);
  EXPECT_EQ(game->enemyThrowCount(), m.enemyThrows);
  const std::string endEvent = std::string("onMatch") + m.finalState;
  EXPECT_EQ(endEvents, (std::vector<std::string>{endEvent})) << "the outcome's named event, once";

  // Every turn went turn -> check; the match went through End.
  ASSERT_GE(states.size(), 4u);
  EXPECT_EQ(states.front(), "Setup");
  EXPECT_EQ(states[states.size() - 2], "End");
  int turns = 0;
  // Skips Setup at the front and End and the outcome at the back. For Setup, PlayerTurn,
  // PlayerCheck, End, Won it visits indexes 1 and 2 and counts one turn. Writing i + 2 < size
  // avoids an unsigned subtraction.
  for (size_t i = 1; i + 2 < states.size(); ++i) {
    const std::string& s = states[i];
    if (s == "PlayerTurn" || s == "EnemyTurn") {
      ++turns;
      EXPECT_EQ(states[i + 1], s == "PlayerTurn" ? "PlayerCheck" : "EnemyCheck") << i;
    }
  }
  EXPECT_EQ(turns, m.playerThrows + m.enemyThrows);

  // The unlocked prize is in its box once the winning frame is over.
  Prize* unlocked = nullptr;
  for (Prize* p : engine().FindObjectsOfType<Prize>()) {
    if (p->gameObject().name() == "Gold Trophy") unlocked = p;
  }
  const bool expectUnlock = m.unlocks && std::string(m.finalState) == "Won";
  ASSERT_EQ(unlocked != nullptr, expectUnlock);
  if (expectUnlock) {
    EXPECT_EQ(unlocked->transform().parent(), UnlockBoxCutscene::Instance()->parent.get());
  }
}

const std::vector<const char*> kDuckGemBall = {"duck", "gem", "ball"};  // 10, 75, 5

// The expected numbers follow from the prizes. With early exit, a player on 75 wins at once
// because only 10 + 5 remain, but a player on 10 must go on while 75 + 5 remain. In the last match
// the player takes 10 + 5 and the enemy 75, so play stops after three throws with the tapes empty.
INSTANTIATE_TEST_SUITE_P(
    Scripted, MatchFlow,
    ::testing::Values(
        ScriptedMatch{"PlayerWinsAndUnlocks", false, true, kDuckGemBall,
                      {InTape(1), kOnPlainTable, kOnPlainTable, kOnPlainTable, kOnPlainTable, kOnPlainTable},
                      "Won", 75, 0, 3, 3},
        ScriptedMatch{"EnemyWinsNothingUnlocks", false, true, kDuckGemBall,
                      {kOnPlainTable, InTape(1), InTape(0), kOnPlainTable, kOffTheEnd, kOnPlainTable},
                      "Lost", 10, 75, 3, 3},
        ScriptedMatch{"NothingToNothingIsATie", false, false, kDuckGemBall,
                      {kOnPlainTable, kOffTheEnd, kOnPlainTable, kOnPlainTable, kOffTheEnd, kOnPlainTable},
                      "Tied", 0, 0, 3, 3},
        ScriptedMatch{"EqualWealthIsATie", false, false, {"duck", "duck", "gem"},
                      {InTape(0), InTape(1), kOnPlainTable, kOnPlainTable, kOnPlainTable, kOnPlainTable},
                      "Tied", 10, 10, 3, 3},
        ScriptedMatch{"EarlyExitEndsOnceTheEnemyCannotCatchUp", true, false, kDuckGemBall,
                      {InTape(1)},
                      "Won", 75, 0, 1, 0},
        ScriptedMatch{"WithoutEarlyExitTheEnemyAnswers", false, false, kDuckGemBall,
                      {InTape(1), InTape(0), kOnPlainTable, kOnPlainTable, kOnPlainTable, kOnPlainTable},
                      "Won", 75, 10, 3, 3},
        ScriptedMatch{"EarlyExitWaitsWhileTheEnemyCanStillCatchUp", true, false, kDuckGemBall,
                      {InTape(0), InTape(1), kOnPlainTable, kOnPlainTable, kOnPlainTable, kOnPlainTable},
                      "Lost", 10, 75, 3, 3},
        ScriptedMatch{"PlayEndsWhenTheRewardsRunOut", false, false, kDuckGemBall,
                      {InTape(0), InTape(1), InTape(2)},
                      "Lost", 15, 75, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cantoss::match_tests
