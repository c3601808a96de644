// The cantoss program as a person starts it: options, errors, the headless frame loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"
#include "support/Headful.h"

namespace cantoss::testing {
namespace {

TEST(ProgramTest, HelpListsTheOptions) {
  const auto r = RunProgram("cantoss", {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--autoplay", "--frames", "--seed", "--data-dir", "--screenshot", "--report", "--monkey"}) {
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
      {{"--monkey"}, "--monkey needs"},
      {{"--monkey", "0"}, "above 0"},
      {{"--monkey", "soon"}, "not 'soon'"},
      {{"--monkey", "5", "--autoplay"}, "use one"},
      // Without a frame to take, a picture was silently never written.
      {{"--frames", "0", "--screenshot", "shot.png"}, "--screenshot needs --frames N with N from 1 up"},
      {{"--screenshot", "shot.png"}, "--screenshot needs --frames N"},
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

// The picture of a window run: written whole, or an error and exit 1 when it cannot be (a
// full disk wrote a cut-off file and said it was saved).
TEST(ProgramTest, AScreenshotIsWrittenOrTheRunFailsSayingWhy) {
  CANTOSS_RUN_UNDER_A_DISPLAY();
  TempDir data;
  struct Case {
    std::string path;
    int exitCode;
    const char* says;  // on stdout for a saved picture, else on stderr
    std::vector<std::string> more = {};
  };
  const Case cases[] = {
      {data.File("shot.png"), 0, "screenshot of frame 3 saved to"},
      {"/dev/full", 1, "screenshot not saved: cannot write /dev/full: No space left on device"},
      {data.File("no/such/folder/shot.png"), 1, "No such file or directory"},
      // The bot's matches were over before frame 3: no picture, and it says so.
      {data.File("late.png"), 1, "screenshot not saved: the run ended after 0 frames, before frame 3",
       {"--autoplay", "--matches", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> args{"--frames", "3", "--size", "108x192", "--screenshot", c.path, "--data-dir", data.path()};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const auto r = RunProgram("cantoss", args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.says), std::string::npos) << r.out << r.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(r.out.find("saved"), std::string::npos) << r.out;
    }
  }
  std::ifstream png(data.File("shot.png"), std::ios::binary);
  char signature[8] = {};
  png.read(signature, sizeof signature);
  EXPECT_EQ(std::string(signature, sizeof signature), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_FALSE(std::filesystem::exists(data.File("no/such/folder")));
  EXPECT_FALSE(std::filesystem::exists(data.File("late.png")));
}

}  // namespace
}  // namespace cantoss::testing
