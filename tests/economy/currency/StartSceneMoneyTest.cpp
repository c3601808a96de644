// The start and match scenes as shipped: their balance label, music, sound button and press
// feedback.
#include <filesystem>

#include "CurrencyFixture.h"
#include "economy/save/PlayerData.h"
#include "platform/audio/AudioListener.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "services/audio/SoundManager.h"

namespace cantoss {
namespace {

struct SceneMoney {
  const char* scene;
  const char* balanceLabel;  // the object with the balance's TextLabel
};

class SceneMoneyTest : public CurrencyTest, public ::testing::WithParamInterface<SceneMoney> {
 protected:
  void SetUp() override {
    CurrencyTest::SetUp();
    PlayerData::Reset();
  }
  void TearDown() override {
    CurrencyTest::TearDown();
    PlayerData::Reset();
  }
  void LoadScene() {
    ASSERT_EQ(engine().LoadSceneNow(GetParam().scene), "");
    engine().StepFrames(2);
  }
  std::string balance() { return engine().Find(GetParam().balanceLabel)->GetComponent<TextLabel>()->text; }
};

TEST_P(SceneMoneyTest, TheBalanceLabelShowsAndFollowsTheStoredBalance) {
  Settings::SetInt("Money", 15678);
  LoadScene();
  EXPECT_EQ(balance(), "$16K");
  CurrencyController::Instance()->Substract(15678);
  EXPECT_EQ(balance(), "$0");
}

TEST_P(SceneMoneyTest, MusicPlaysAndTheSoundButtonMutesWithATap) {
  LoadScene();
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  auto music = sound->loopAudioSourceDictionary.find("MusicGamePlay");
  ASSERT_NE(music, sound->loopAudioSourceDictionary.end());
  EXPECT_TRUE(music->second->isPlaying());

  engine().Find("SoundSwitch")->GetComponent<Button>()->Press();
  EXPECT_FALSE(sound->isSoundOn);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  ASSERT_NE(haptics::Haptics::Current().last(), nullptr);
  EXPECT_EQ(haptics::Haptics::Current().last()->type, haptics::HapticTypes::LightImpact);
  EXPECT_TRUE(std::filesystem::exists(PlayerData::FilePath()));

  // Next start: muted from the first frame.
  PlayerData::Reset();
  AudioListener::SetVolume(1.0f);
  LoadScene();
  EXPECT_FALSE(SoundManager::Instance()->isSoundOn);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneMoneyTest,
                         ::testing::Values(SceneMoney{"start", "Balance"}, SceneMoney{"match", "BalanceText"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace cantoss
