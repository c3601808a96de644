// The shipped upgrades as a player meets them: bought levels reach the match's winnings, the
// rival's fan and the launcher as soon as the match scene loads, and level 0 leaves the
// match exactly as it was tuned.
#include <fstream>
#include <sstream>

#include "UpgradesFixture.h"
#include "match/can/FloatReference.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/controller/MatchPayout.h"
#include "match/launcher/CanArrowThrower.h"
#include "platform/settings/Settings.h"

namespace cantoss {
namespace {

class ShippedUpgradesTest : public testing::StoredSettingsTest {
 protected:
  void LoadMatch() {
    std::ifstream in(testing::AssetsPath() + "/scenes/match.json");
    std::stringstream text;
    text << in.rdbuf();
    LoadScene(text.str());
    engine().Step();
  }
  static float Variable(const char* path) { return Resources::Load<FloatVariable>(path)->Value; }
};

TEST_F(ShippedUpgradesTest, BoughtLevelsReachTheMatchAndLevelZeroChangesNothing) {
  const struct {
    int32_t winnings, fan, steady;
    float multiplier, fanDegrees, pull;
    int32_t paidForFive;
  } cases[] = {
      {0, 0, 0, 1.0f, 4.0f, 3.1f, 5},
      {5, 4, 3, 1.5f, 10.0f, 3.7f, 8},  // 7.5 rounds half to even
      {10, 8, 6, 2.0f, 16.0f, 4.3f, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.winnings);
    settings::Settings::SetInt("UpgradeWinnings", c.winnings);
    settings::Settings::SetInt("UpgradeOpponentFan", c.fan);
    settings::Settings::SetInt("UpgradeSteadyHand", c.steady);
    LoadMatch();
    EXPECT_FLOAT_EQ(Variable("data/tuning/winnings_multiplier.json"), c.multiplier);
    EXPECT_FLOAT_EQ(FindObjectOfType<CanArrowThrower>()->angleOffset.Value(), c.fanDegrees);
    EXPECT_FLOAT_EQ(FindObjectOfType<CanArrowThrower>()->distancePowerScaler, c.pull);
    CanThrowGameManager* game = CanThrowGameManager::Instance();
    game->SetIsPlayerTurn(true);
    game->OnRewardCollected(5);
    EXPECT_EQ(FindObjectOfType<MatchPayout>()->PlayerWinnings(), c.paidForFive);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace cantoss
