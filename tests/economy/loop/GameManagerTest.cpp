// The game loop's flags and notifications, and a result counted once.
#include <gtest/gtest.h>

#include "economy/loop/LoopFixture.h"
#include "platform/engine/Scene.h"
#include "platform/script/ActionList.h"

namespace cantoss::testing {
namespace {

class GameManagerTest : public LoopTest {
 protected:
  // A game manager whose notifications each add their name to the global "heard", and a
  // levels manager beside it unless the test leaves it out.
  GameManager& Make(bool withLevels = true) {
    script::VariablesManager::DeclareGlobal(
        script::VariableDeclaration{"heard", script::VariableType::String, "", false});
    std::string wiring;
    const char* names[] = {"OnAwake", "OnStart", "OnAfterStart", "OnGameLoopStart", "OnGamePlayStart",
                           "OnGamePlayEnd", "OnPlayerWon", "OnPlayerLose"};
    // Binds each event to the Execute method of an ActionList on an object whose id is the event's
    // own name. The objects are added further down from the same array, so an event name written
    // here needs no second entry.
    for (const char* n : names) {
      wiring += std::string(wiring.empty() ? "" : ", ") + "\"" + n + R"(": [{"target": {"ref": ")" + n +
                R"(", "component": "ActionList"}, "method": "Execute"}])";
    }
    std::string json = R"({"objects": [{"id": "loop", "components": [{"type": "GameManager", )" + wiring + "}" +
                       (withLevels ? R"(, {"type": "LevelsManager"})" : "") + "]}";
    // Each object's action writes the event name and a space to "heard", which is why the expected
    // texts end in a space.
    for (const char* n : names) {
      json += std::string(R"(, {"id": ")") + n + R"(", "components": [{"type": "ActionList", "actions": [
          {"type": "ActionSetVariable", "variable": "heard", "value": ")" + n + R"( "}]}]})";
    }
    json += "]}";
    LoadScene(json);
    return *engine().FindObjectOfType<GameManager>();
  }
  static std::string Heard() { return script::VariablesManager::GetGlobal("heard").AsString(); }
  static void Clear() { script::VariablesManager::SetGlobal("heard", ""); }
};

// Follows one manager through a whole round and into the next. The level starts at 3, so it shows
// how many wins were counted: 4 after the first, and 5 only once a new loop has started.
TEST_F(GameManagerTest, TheFlagsFollowTheLoopAndAResultCountsOnce) {
  GameManager& gm = Make();
  engine().Step();
  struct Flags {
    bool loop, playing, ended;
  };
  auto flags = [] { return Flags{GameManager::GameLoopStarted(), GameManager::GamePlayStarted(), GameManager::GamePlayEnded()}; };
  auto expect = [&](Flags f, const char* when) {
    SCOPED_TRACE(when);
    const Flags now = flags();
    EXPECT_EQ(now.loop, f.loop);
    EXPECT_EQ(now.playing, f.playing);
    EXPECT_EQ(now.ended, f.ended);
  };
  expect({false, false, false}, "idle");
  SetLevel(3);
  gm.StartGameLoop();
  expect({true, false, false}, "the loop");
  EXPECT_TRUE(log().Contains("Starting game loop"));
  gm.StarGamePlay();
  expect({false, true, false}, "playing");
  gm.PlayerWon(true);
  expect({false, true, true}, "ended");
  EXPECT_EQ(Level(), 4);
  // The ended flag is already set, so neither a repeated win nor a late loss may count. Starting
  // gameplay or the loop clears that flag and lets a result in again.
  gm.PlayerWon(true);
  gm.PlayerWon(false);
  EXPECT_EQ(Level(), 4) << "a second result is ignored";
  gm.EndGamePlay();
  expect({false, true, true}, "the end of gameplay changes no flag");
  gm.StarGamePlay();
  expect({false, true, false}, "the next match");
  gm.PlayerWon(false);
  EXPECT_EQ(Level(), 4) << "a loss leaves the level";
  // Starting the loop clears both the playing and the ended flag. The win that follows counts even
  // though gameplay was not started first, which takes the level from 4 to 5.
  gm.StartGameLoop();
  expect({true, false, false}, "back in the loop");
  gm.PlayerWon(true);
  EXPECT_EQ(Level(), 5) << "a loop start opens a result again";
}

TEST_F(GameManagerTest, EachMomentFiresItsNotification) {
  GameManager& gm = Make();
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* heard;
  };
  // The steps share one manager and run in order, each building on the state the one before left.
  // The win after the loss is silent because the loss already closed the match, and the last step
  // starts gameplay again before winning, clearing the text in between so that only the win is
  // compared.
  const Step steps[] = {
      {"a frame: start, then after start at the end of it", [&] { engine().Step(); }, "OnAfterStart "},
      {"the loop", [&] { gm.StartGameLoop(); }, "OnGameLoopStart "},
      {"gameplay", [&] { gm.StarGamePlay(); }, "OnGamePlayStart "},
      {"a loss", [&] { gm.PlayerWon(false); }, "OnPlayerLose "},
      {"no second result", [&] { gm.PlayerWon(true); }, ""},
      {"the end of gameplay", [&] { gm.EndGamePlay(); }, "OnGamePlayEnd "},
      {"a win", [&] { gm.StarGamePlay(); Clear(); gm.PlayerWon(true); }, "OnPlayerWon "},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Clear();
    s.run();
    EXPECT_EQ(Heard(), s.heard);
  }
}

// With no LevelsManager in the scene the level must still go from 2 to 3, and the log records that
// the component is absent.
TEST_F(GameManagerTest, AWinInASceneWithoutALevelsManagerStillRaisesTheLevel) {
  GameManager& gm = Make(false);
  SetLevel(2);
  gm.StarGamePlay();
  gm.PlayerWon(true);
  EXPECT_EQ(Level(), 3);
  EXPECT_TRUE(log().Contains("the scene has no LevelsManager"));
}

// The flags are static, so loading another scene does not clear them. The new manager refuses the
// win because the earlier loss is still recorded, and the level stays at the 0 set by the fixture.
TEST_F(GameManagerTest, TheFlagsOutliveTheScene) {
  GameManager& gm = Make();
  gm.StarGamePlay();
  gm.PlayerWon(false);
  // The manager obtained above belongs to the scene being replaced, so the new one is looked up
  // again before it is used.
  LoadScene(R"({"objects": [{"components": [{"type": "GameManager"}]}]})");
  EXPECT_TRUE(GameManager::GamePlayEnded());
  engine().FindObjectOfType<GameManager>()->PlayerWon(true);
  EXPECT_EQ(Level(), 0) << "the result of the last scene's match is in";
}

}  // namespace
}  // namespace cantoss::testing
