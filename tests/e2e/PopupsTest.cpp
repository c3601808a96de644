// The popups the bot meets over many matches: the question when it presses back, the
// prizes its wins unlock. It answers each through the window's pointer path; the report
// lists when each showed and closed, and one popup never covers another.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/ProcessRunner.h"

namespace cantoss::testing {
namespace {

TEST(PopupsTest, InTwoHundredMatchesPopupsShowOneAtATimeAndAreAnswered) {
  const AutoplayRun run = RunAutoplay(1, 200);
  ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
  const nlohmann::json report = nlohmann::json::parse(run.report, nullptr, false);
  ASSERT_TRUE(report.is_object()) << run.report;
  ASSERT_TRUE(report.contains("popups"));
  const nlohmann::json& popups = report["popups"];

  std::map<std::string, int> shown;
  double previousClosed = -1;
  for (size_t i = 0; i < popups.size(); ++i) {
    const nlohmann::json& p = popups[i];
    const std::string title = p["title"].get<std::string>();
    const double opened = p["opened"].get<double>(), closed = p["closed"].get<double>();
    ++shown[title];
    EXPECT_GT(closed, opened) << i << " " << title << ": answered and closed";
    EXPECT_GE(opened, previousClosed) << i << " " << title << ": opened before the one before it had closed";
    previousClosed = closed;
  }
  EXPECT_GE(shown["popup.leaveMatch"], 30) << "the bot presses back in one match of five";
  EXPECT_GE(shown["unlock.title"], 1) << "a won level that unlocks a prize";
  for (const nlohmann::json& m : report["matches"]) EXPECT_NE(m["outcome"], "error") << m.dump();
}

}  // namespace
}  // namespace cantoss::testing
