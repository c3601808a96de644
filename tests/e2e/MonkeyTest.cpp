// The monkey in the built program, headless: random fingers play the game from its start
// screen without it crashing or stopping, a seed replays the same run, and the watchdog
// says when a game stops going.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

ProcessResult Monkey(const std::vector<std::string>& extra) {
  TempDir data;
  std::vector<std::string> args{"--headless", "--data-dir", data.path()};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunProgram("cantoss", args, 600);
}

// The output without the real seconds the run took, which differ from run to run.
std::string WithoutWallTime(const std::string& out) {
  return std::regex_replace(out, std::regex(R"(of game time in [0-9.]+ s)"), "of game time");
}

TEST(MonkeyTest, RandomFingersPlayMatchesFromTheStartScreenAndASeedReplaysThem) {
  // Ten minutes of game time: long enough to press PLAY, fill the slots, throw, end
  // matches and press back.
  const auto a = Monkey({"--monkey", "600", "--seed", "5"});
  ASSERT_EQ(a.exitCode, 0) << a.err << a.out;
  EXPECT_NE(a.out.find("monkey ran 36000 frames, 600.0 s of game time"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("scene 'match' loaded"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("back pressed in scene 'match'"), std::string::npos) << a.out;
  EXPECT_TRUE(std::regex_search(a.out, std::regex(R"(monkey [0-9.]+ s: match (won|lost|tied) after)"))) << a.out;
  EXPECT_EQ(a.err, "");

  const auto b = Monkey({"--monkey", "600", "--seed", "5"});
  EXPECT_EQ(WithoutWallTime(a.out), WithoutWallTime(b.out));
  const auto c = Monkey({"--monkey", "600", "--seed", "4"});
  EXPECT_NE(WithoutWallTime(a.out), WithoutWallTime(c.out)) << "the seed makes no difference";
}

TEST(MonkeyTest, AStateGraphThatNeverMovesIsReportedStuck) {
  // A scene whose state graph has one state and no way out: the game waits forever.
  TempDir assets;
  std::filesystem::create_directories(assets.File("scenes"));
  std::filesystem::create_directories(assets.File("data"));
  std::ofstream(assets.File("data/stuck_flow.json"))
      << R"({"type": "StateGraph", "initialState": "Waiting", "states": [{"name": "Waiting"}]})";
  std::ofstream(assets.File("scenes/stuck.json"))
      << R"({"objects": [{"name": "Flow", "components": [{"type": "StateMachine", "graph": "data/stuck_flow.json"}]}]})";
  const auto r = Monkey({"--monkey", "400", "--seed", "1", "--assets", assets.path(), "--scene", "stuck"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cantoss: monkey: stuck: the state graph has stayed in state 'Waiting' for 180 s of game time "
                       "(seed 1, at 180."),
            std::string::npos)
      << r.err;
  // The summary still says what the run saw before it stopped.
  EXPECT_NE(r.out.find("monkey ran"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cantoss::testing
