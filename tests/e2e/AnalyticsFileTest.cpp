// After the bot has played, the data folder's analytics.ndjson holds what the game sent, in
// order: each scene's start, each match's start and its end with the outcome, level and
// both wealths, each event with an int64 "event_timestamp" in milliseconds. Each match's
// result asks for an interstitial, and "NoAds" in the stored settings is what the facade
// reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

ProcessResult Autoplay(const TempDir& data, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--headless", "--autoplay", "--matches", "3", "--seed", "11", "--data-dir", data.path(),
                                "--report", data.File("report.json")};
  args.insert(args.end(), more.begin(), more.end());
  return RunProgram("cantoss", args, 300);
}

TEST(AnalyticsFileTest, EachResultAsksForAnInterstitialAndTheStoredNoAdsFlagIsRead) {
  TempDir data;
  // The first result comes within 25 s of start-up, when no interstitial would be shown
  // even with a network; the later ones are past it.
  const std::string tooSoon = "Interstitial Next_Level_Unlocked not shown: within 25 s of start-up";
  auto r = Autoplay(data, {"--verbose"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Count(r.err, "Interstitial Next_Level_Unlocked not shown: "), 3u) << r.err;
  const size_t noNetwork = Count(r.err, "Interstitial Next_Level_Unlocked not shown: no ad network");
  EXPECT_GE(noNetwork, 1u) << r.err;
  EXPECT_EQ(noNetwork + Count(r.err, tooSoon), 3u) << r.err;

  ASSERT_EQ(RunProgram("cantoss-tool", {"settings", "set", "NoAds", "1", "--data-dir", data.path()}).exitCode, 0);
  r = Autoplay(data, {"--verbose"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t removed = Count(r.err, "Interstitial Next_Level_Unlocked not shown: ads removed");
  EXPECT_GE(removed, 1u) << r.err;
  EXPECT_EQ(removed + Count(r.err, tooSoon), 3u) << r.err;
  EXPECT_EQ(Count(r.err, "no ad network"), 0u);
}

TEST(AnalyticsFileTest, AnAutoplayRunLeavesEveryEventInOrderWithItsTimestamp) {
  TempDir data;
  const auto r = Autoplay(data);
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  EXPECT_EQ(r.err, "");
  std::ifstream in(data.File("analytics.ndjson"));
  ASSERT_TRUE(in) << "no analytics.ndjson";
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  const nlohmann::json report = nlohmann::json::parse(std::ifstream(data.File("report.json")));
  const auto& matches = report["matches"];
  ASSERT_EQ(matches.size(), 3u);
  ASSERT_EQ(events.size(), 9u);

  int64_t last = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(events[i].dump());
    const auto& p = events[i]["parameters"];
    ASSERT_TRUE(p["event_timestamp"].is_number_integer());
    const int64_t ts = p["event_timestamp"].get<int64_t>();
    EXPECT_GT(ts, 1600000000000);  // milliseconds, not seconds
    EXPECT_GE(ts, last);
    last = ts;
    const auto& match = matches[i / 3];
    switch (i % 3) {
      case 0:
        EXPECT_EQ(events[i]["name"], "scene_start");
        EXPECT_EQ(p["scene"], "match");
        break;
      case 1:
        EXPECT_EQ(events[i]["name"], "match_start");
        EXPECT_EQ(p["level"], match["level"]);
        break;
      case 2:
        EXPECT_EQ(events[i]["name"], "match_end");
        EXPECT_EQ(p["outcome"], match["outcome"]);
        EXPECT_EQ(p["level"], match["level"]);
        EXPECT_EQ(p["playerWealth"], match["playerWealth"]);
        EXPECT_EQ(p["enemyWealth"], match["enemyWealth"]);
        break;
    }
  }
}

}  // namespace
}  // namespace cantoss::testing

namespace cantoss::testing {
namespace {

// ICU lives in the culture module, opened on the first question about a culture: a start
// that asks none (any start once the language is stored) maps no ICU library.
TEST(CultureModule, AStartThatAsksNoCultureLoadsNoIcu) {
  TempDir data;
  const std::vector<std::string> args{"--headless", "--scene", "match", "--frames", "1", "--data-dir", data.path()};
  ASSERT_EQ(RunProgram("cantoss", args).exitCode, 0);  // a first start may ask
  setenv("LD_DEBUG", "libs", 1);
  const auto r = RunProgram("cantoss", args);
  unsetenv("LD_DEBUG");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_NE(r.err.find("calling init"), std::string::npos) << "the loader said nothing";
  for (const char* library : {"libicuuc", "libicui18n", "libicudata", "libcantoss_culture"}) {
    EXPECT_EQ(r.err.find(library), std::string::npos) << library << " was loaded";
  }
}

}  // namespace
}  // namespace cantoss::testing
