// cantoss-tool upgrades: the shipped tables, and an asset it refuses.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/ProcessRunner.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

// Curve positions are fractions of the maximum level. Level 1 of 2 sits at 0.5, halfway between
// the end points: amount 2 between 1 and 3, price 6.5 between 2.5 and 10.5, printed as 6. Levels 3
// and 4 lie past the last point and hold its values.
TEST(UpgradesToolTest, PrintsEachTypeFromLevelZeroToTwoPastItsMaximum) {
  TempDir dir;
  // The unnamed stream closes with this statement, so the tool finds a complete file.
  std::ofstream(dir.File("upgrades.json")) << R"({"type": "UpgradesData", "upgradeDataList": [
      {"levelKey": "UpgradeA", "name": "A", "maxUpgradeLevels": 2, "amountCurve": [[0, 1], [1, 3]],
       "upgradePriceCurve": [[0, 2.5], [1, 10.5]]}]})";
  const ProcessResult r = RunProgram("cantoss-tool", {"upgrades", "--asset", dir.File("upgrades.json")}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "UpgradeA \"A\" (maxUpgradeLevels 2)\n"
            "level        price       amount\n"
            "    0            2        1.000\n"
            "    1            6        2.000\n"
            "    2           10        3.000\n"
            "    3           10        3.000\n"
            "    4           10        3.000\n");
}

TEST(UpgradesToolTest, ABadAssetExitsOneWithTheReasonAndABadCommandLineTwo) {
  TempDir dir;
  std::ofstream(dir.File("upgrades.json")) << R"({"type": "UpgradesData", "upgradeDataList": [{"levelKey": "Money"}]})";
  // Exit code 1 stands for an asset that cannot be used, 2 for arguments that cannot be
  // understood.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  } cases[] = {
      {{"upgrades", "--asset", dir.File("upgrades.json")}, 1, "\"Money\" is a stored-settings key another part"},
      {{"upgrades", "--asset", dir.File("none.json")}, 1, "none.json"},
      {{"upgrades", "--asset"}, 2, "--asset needs a file"},
      {{"upgrades", "extra"}, 2, "unknown argument extra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ProcessResult r = RunProgram("cantoss-tool", c.args, 60);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Reasons go to standard error alone; a failed run prints no partial table.
    EXPECT_EQ(r.out, "");
  }
  // With no --asset the tool reads the shipped tables.
  const ProcessResult shipped = RunProgram("cantoss-tool", {"upgrades"}, 60);
  EXPECT_EQ(shipped.exitCode, 0) << shipped.err;
  EXPECT_NE(shipped.out.find("UpgradeWinnings"), std::string::npos);
  EXPECT_EQ(RunProgram("cantoss-tool", {"upgrades", "--help"}, 60).exitCode, 0);
}

}  // namespace
}  // namespace cantoss::testing
