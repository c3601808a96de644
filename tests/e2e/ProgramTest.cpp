// The cantoss program as a person starts it: options, errors, the headless frame loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

TEST(ProgramTest, HelpListsTheOptions) {
  const auto r = RunProgram("cantoss", {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--autoplay", "--frames", "--seed", "--data-dir", "--screenshot", "--report"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

TEST(ProgramTest, BadCommandLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs"},
      {{"--frames", "ten"}, "not 'ten'"},
      {{"--seed", "-4"}, "--seed needs"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scene", "../etc"}, "scene name, not a path"},
      {{"--size", "10x10"}, "--size needs"},
      // An empty folder would quietly mean the default one: the player's own data.
      {{"--data-dir", ""}, "--data-dir needs a path, not an empty string"},
      {{"--assets", ""}, "--assets needs a path, not an empty string"},
      {{"--report", ""}, "--report needs a path, not an empty string"},
      {{"--scene", ""}, "--scene needs a scene name, not an empty string"},
  };
  for (const auto& c : cases) {
    const auto r = RunProgram("cantoss", c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

TEST(ProgramTest, HeadlessRunsTheFirstSceneForTheFramesAskedAndKeepsItsDataFolder) {
  TempDir data;
  const auto r = RunProgram("cantoss", {"--headless", "--frames", "90", "--seed", "3", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("ran 90 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1.50 s of game time"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(data.File("settings.db")));
  EXPECT_TRUE(std::filesystem::exists(data.File("cantoss.log")));
}

TEST(ProgramTest, AMissingSceneIsAnErrorNotACrash) {
  TempDir data;
  const auto r = RunProgram("cantoss", {"--headless", "--frames", "1", "--scene", "nowhere", "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Scene 'nowhere' could not be loaded"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cantoss::testing
