// The start and match scenes as shipped: their balance label, music, sound button and press
// feedback, and the match's sounds.
#include <filesystem>
#include <functional>

#include "CurrencyFixture.h"
#include "economy/save/PlayerData.h"
#include "match/can/Throwable.h"
#include "match/launcher/CanArrowThrower.h"
#include "match/rewards/RewardsTable.h"
#include "platform/audio/AudioListener.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "services/audio/SoundManager.h"

namespace cantoss {
namespace {

// The two scenes name their label object differently, so the name travels with the scene.
struct SceneMoney {
  const char* scene;
  const char* balanceLabel;  // the object with the balance's TextLabel
};

class SceneMoneyTest : public CurrencyTest, public ::testing::WithParamInterface<SceneMoney> {
 protected:
  // PlayerData is reached through static calls and outlives a single test. Resetting it before and
  // after keeps a mute saved by one test out of the next.
  void SetUp() override {
    CurrencyTest::SetUp();
    PlayerData::Reset();
  }
  void TearDown() override {
    CurrencyTest::TearDown();
    PlayerData::Reset();
  }
  // Hides the inherited LoadScene that takes JSON and loads the shipped scene of the current
  // parameter instead. The two frames let its components start before a test looks at them.
  void LoadScene() {
    ASSERT_EQ(engine().LoadSceneNow(GetParam().scene), "");
    engine().StepFrames(2);
  }
  std::string balance() { return engine().Find(GetParam().balanceLabel)->GetComponent<ui::TextLabel>()->text; }
};

TEST_P(SceneMoneyTest, TheBalanceLabelShowsAndFollowsTheStoredBalance) {
  // Stored before the scene loads, so the label has to show it from the start: 15678 rounds to
  // 16K. The debit below then checks that it also follows changes.
  settings::Settings::SetInt("Money", 15678);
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

  engine().Find("SoundSwitch")->GetComponent<ui::Button>()->Press();
  EXPECT_FALSE(sound->isSoundOn);
  // Muting works through the global listener volume, so the music source itself need not stop.
  EXPECT_FLOAT_EQ(audio::AudioListener::volume(), 0.0f);
  ASSERT_NE(haptics::Haptics::Current().last(), nullptr);
  EXPECT_EQ(haptics::Haptics::Current().last()->type, haptics::HapticTypes::LightImpact);
  EXPECT_TRUE(std::filesystem::exists(PlayerData::FilePath()));

  // Next start: muted from the first frame.
  PlayerData::Reset();
  // The volume is global and still 0 from the tap. Raising it to 1 means that a 0 after loading
  // can only come from the saved setting, which is read again from the file because the reset
  // dropped the copy in memory.
  audio::AudioListener::SetVolume(1.0f);
  LoadScene();
  EXPECT_FALSE(SoundManager::Instance()->isSoundOn);
  EXPECT_FLOAT_EQ(audio::AudioListener::volume(), 0.0f);
}

// The match's designer wiring: the throw, the can coming to rest and the prizes landing on a
// side's table each play their sound on the sound manager.
TEST_F(CurrencyTest, TheMatchScenesMomentsPlayTheirSounds) {
  ASSERT_EQ(engine().LoadSceneNow("match"), "");
  engine().StepFrames(2);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  auto* launcher = engine().Find("Launcher")->GetComponent<CanArrowThrower>();
  auto* can = engine().Find("Can")->GetComponent<Throwable>();
  auto* table = engine().Find("YOU Rewards Table")->GetComponent<RewardsTable>();
  ASSERT_TRUE(launcher != nullptr && can != nullptr && table != nullptr);
  struct Moment {
    const char* what;
    std::function<void()> happen;
    const char* sound;
  };
  // The events are raised directly, without a real throw or landing, so this checks the scene's
  // wiring and not the physics that leads up to it.
  const Moment moments[] = {
      {"a throw", [&] { launcher->onRelease.Invoke(); }, "Throw"},
      {"the can at rest", [&] { can->onCanStop.Invoke(); }, "Hit"},
      {"prizes landed", [&] { table->OnRewardsDropComplete.Invoke(); }, "Land"},
  };
  for (const Moment& m : moments) {
    // Clearing the clip keeps a sound left over from the previous moment from passing for this
    // one.
    sound->audioSource->clip = Ref<audio::AudioClip>();
    m.happen();
    auto clip = sound->soundDictionary.find(m.sound);
    ASSERT_NE(clip, sound->soundDictionary.end()) << m.sound;
    // Compares the clip objects themselves, so the event must have chosen the very entry
    // registered under that name.
    EXPECT_EQ(sound->audioSource->clip.get(), clip->second.get()) << m.what;
  }
}

// The scene name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, SceneMoneyTest,
                         ::testing::Values(SceneMoney{"start", "Balance"}, SceneMoney{"match", "BalanceText"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace cantoss
