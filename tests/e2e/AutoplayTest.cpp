// Whole matches played by the autoplay bot in the built program, headless: every match
// ends, the score adds up, and a seed replays the same matches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/AutoplayAim.h"
#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

using nlohmann::json;

struct PlayedRun {
  ProcessResult process;
  json report;
};

PlayedRun PlayMatches(uint32_t seed, int matches, int timeoutSeconds = 600) {
  AutoplayRun played = RunAutoplay(seed, matches, timeoutSeconds);
  return {std::move(played.process), json::parse(played.report, nullptr, /*allow_exceptions=*/false)};
}

int Sum(const json& values) {
  int total = 0;
  for (const json& v : values) total += v.get<int>();
  return total;
}

// The rules every finished match keeps, whatever the bot did.
void CheckMatch(const json& m) {
  SCOPED_TRACE("seed " + std::to_string(m.value("seed", 0)) + ": " + m.dump());
  ASSERT_TRUE(m.contains("outcome"));
  const std::string outcome = m["outcome"];
  ASSERT_NE(outcome, "error") << m.value("error", "");
  const int player = m["playerWealth"], enemy = m["enemyWealth"];
  EXPECT_EQ(player, Sum(m["wonByPlayer"])) << "the player's wealth is what the player won";
  EXPECT_EQ(enemy, Sum(m["wonByEnemy"])) << "the rival's wealth is what the rival won";
  EXPECT_LE(player + enemy, Sum(m["placed"])) << "nothing is won that was not placed";
  EXPECT_LE(m["wonByPlayer"].size() + m["wonByEnemy"].size(), m["placed"].size()) << "a prize is won once";
  const char* expected = player > enemy ? "won" : player < enemy ? "lost" : "tied";
  EXPECT_EQ(outcome, expected);
  // The game loop raises the player's level once for a win and leaves it otherwise.
  EXPECT_EQ(m["levelAfter"].get<int>(), m["level"].get<int>() + (outcome == "won" ? 1 : 0));
  EXPECT_EQ(m["scene"], "match") << "the only game of the sequence";
  EXPECT_LE(m["enemyThrows"].get<int>(), m["maxThrowCount"].get<int>());
  EXPECT_LE(m["playerThrows"].get<int>(), m["maxThrowCount"].get<int>());
  EXPECT_GT(m["frames"].get<int>(), 0);
  // At the end both rewards tables drop what their side won; their totals are its wealth.
  EXPECT_EQ(m["playerTable"].get<int>(), player) << "the player's table total";
  EXPECT_EQ(m["enemyTable"].get<int>(), enemy) << "the rival's table total";
}

// Matches in total over the suite; CANTOSS_E2E_MATCHES scales it (a quick local run, a
// longer soak).
int MatchesWanted() {
  if (const char* n = std::getenv("CANTOSS_E2E_MATCHES")) {
    const int v = std::atoi(n);
    if (v > 0) return v;
  }
  return 200;
}

TEST(AutoplayTest, ManySeededMatchesAllEndAndTheirScoresAddUp) {
  // Spread over processes that run side by side; each plays its share from its own seed.
  const int total = MatchesWanted();
  const int processes = std::min(8, total);
  const int share = (total + processes - 1) / processes;
  std::vector<std::future<PlayedRun>> runs;
  for (int p = 0; p < processes; ++p) {
    const uint32_t seed = 1000u + static_cast<uint32_t>(p * share);
    runs.push_back(std::async(std::launch::async, [seed, share] { return PlayMatches(seed, share, 1800); }));
  }
  int played = 0;
  std::vector<int> outcomes(3, 0);
  for (auto& f : runs) {
    const PlayedRun run = f.get();
    EXPECT_EQ(run.process.exitCode, 0) << run.process.err;
    ASSERT_TRUE(run.report.is_object()) << "no report: " << run.process.err;
    ASSERT_EQ(run.report["matches"].size(), static_cast<size_t>(share));
    for (const json& m : run.report["matches"]) {
      CheckMatch(m);
      ++played;
      const std::string o = m.value("outcome", "");
      outcomes[o == "won" ? 0 : o == "lost" ? 1 : 2]++;
    }
    int frames = 0;
    for (const json& m : run.report["matches"]) frames += m["frames"].get<int>();
    EXPECT_EQ(run.report["frames"].get<int>(), frames);
  }
  EXPECT_GE(played, total);
  // A bot that only ever lost (or never won) would mean a side cannot score.
  EXPECT_GT(outcomes[0], 0) << "no match won";
  EXPECT_GT(outcomes[1], 0) << "no match lost";
}

TEST(AutoplayTest, TheSameSeedPlaysTheSameMatches) {
  auto first = std::async(std::launch::async, [] { return PlayMatches(7, 3); });
  auto second = std::async(std::launch::async, [] { return PlayMatches(7, 3); });
  PlayedRun a = first.get(), b = second.get();
  ASSERT_EQ(a.process.exitCode, 0) << a.process.err;
  ASSERT_EQ(b.process.exitCode, 0) << b.process.err;
  ASSERT_TRUE(a.report.is_object() && b.report.is_object());
  a.report.erase("wallSeconds");
  b.report.erase("wallSeconds");
  EXPECT_EQ(a.report, b.report);
  ASSERT_EQ(a.report["matches"].size(), 3u);
  EXPECT_EQ(a.report["matches"][0]["seed"], 7);
  EXPECT_EQ(a.report["matches"][2]["seed"], 9);
  // One line per throw and one per match.
  EXPECT_NE(a.process.out.find("match 1 throw you 1:"), std::string::npos) << a.process.out;
  EXPECT_NE(a.process.out.find("match 3 (seed 9, level "), std::string::npos) << a.process.out;
}

TEST(AutoplayTest, AWinRaisesTheLevelOfTheNextMatchAndPaysItsWealthOnce) {
  // Seeds whose runs hold wins and a match that is not won.
  for (const uint32_t seed : {7u, 31u}) {
    const PlayedRun run = PlayMatches(seed, 6);
    ASSERT_TRUE(run.report.is_object()) << run.process.err;
    const json& matches = run.report["matches"];
    int64_t balance = 1000;  // a new player's balance
    for (size_t i = 0; i < matches.size(); ++i) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", match " + std::to_string(i + 1));
      const bool won = matches[i]["outcome"] == "won";
      if (i > 0) {
        const int expected = matches[i - 1]["level"].get<int>() + (matches[i - 1]["outcome"] == "won" ? 1 : 0);
        EXPECT_EQ(matches[i]["level"].get<int>(), expected);
        EXPECT_EQ(matches[i]["level"], matches[i - 1]["levelAfter"]) << "the next match plays the level it left";
      }
      if (won) balance += matches[i]["playerWealth"].get<int>();
      EXPECT_EQ(matches[i]["balance"].get<int64_t>(), balance) << "only a win pays, and it pays the wealth";
    }
  }
}

// The bot throws at a tape whose prize still stands: the dearest one, or the pick-th one,
// whatever the values' sign (every standing prize worth less than nothing once sent it
// past the end of the tapes).
TEST(AutoplayTest, TheBotsTargetIsAStandingPrizeWhateverItsValue) {
  using Standing = std::vector<std::optional<int32_t>>;
  const std::optional<int32_t> none;
  struct Case {
    const char* what;
    Standing standing;
    bool dearest;
    size_t pick;
    int expected;
  };
  const Case cases[] = {
      {"the dearest", {5, none, 60, 10}, true, 0, 2},
      {"the dearest of negative values", {-5, none, -60, -1}, true, 0, 3},
      {"the first of equal ones", {none, -7, -7}, true, 0, 1},
      {"the pick-th standing tape", {5, none, 60, 10}, false, 2, 3},
      {"a pick past the count wraps", {none, -3, none, -4}, false, 3, 3},
      {"nothing standing", {none, none}, true, 0, -1},
      {"nothing standing, picking", {none, none}, false, 5, -1},
      {"no tapes", {}, false, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::PickTargetTape(c.standing, c.dearest, c.pick), c.expected) << c.what;
  }
}

TEST(AutoplayTest, AnUnwritableReportIsAnError) {
  TempDir data;
  const auto r = RunProgram("cantoss", {"--headless", "--autoplay", "--matches", "0", "--report",
                                        data.File("no/such/folder/report.json"), "--data-dir", data.path()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot write the report"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cantoss::testing
