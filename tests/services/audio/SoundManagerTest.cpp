// The sound manager with the shipped templates: one-shots on the own source, loops on
// pooled sources, configuration errors, the music, and the sound switch kept in the save
// file across restarts.
#include <filesystem>

#include "AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"
#include "services/audio/SoundSwitch.h"

namespace cantoss {
namespace {

class SoundManagerTest : public AudioTest {};

// Looks the name up with find, so asking for a missing loop gives null and adds no entry. A result
// other than null says only that a source is assigned: a loop of an unknown clip name has one too,
// and it is silent.
audio::AudioSource* LoopSource(SoundManager& manager, const std::string& name) {
  auto it = manager.loopAudioSourceDictionary.find(name);
  return it == manager.loopAudioSourceDictionary.end() ? nullptr : it->second.get();
}

TEST_F(SoundManagerTest, OneShotsShareTheOwnSourceAndCutEachOtherOff) {
  SoundManager& manager = LoadManager();
  audio::AudioSource& own = *manager.audioSource.get();
  manager.PlaySound("UI");
  manager.playSound(AudioClips::Land);  // by member name
  EXPECT_EQ(StartedCount("button.wav"), 1);
  EXPECT_EQ(StartedCount("hit.wav"), 1);
  // The source holds the clip asked for last, so Land has replaced the button clip. Both starts
  // are still counted, because the list of started files keeps every start.
  EXPECT_EQ(own.clip.get(), manager.soundDictionary.find("Land")->second.get());
  EXPECT_TRUE(own.isPlaying());
  EXPECT_FALSE(own.loop);
}

TEST_F(SoundManagerTest, ByIndexKeepsTheSourceVolumeByNameSetsItToOne) {
  SoundManager& manager = LoadManager();
  audio::AudioSource& own = *manager.audioSource.get();
  // A volume other than 1 tells the two paths apart: the request by index must leave 0.25 alone,
  // the one by name must overwrite it.
  own.volume = 0.25f;
  manager.playSound(2);  // "Throw"
  EXPECT_EQ(own.clip.get(), manager.audios[2].clip.get());
  EXPECT_FLOAT_EQ(own.volume, 0.25f);
  manager.PlaySound("Coin");
  EXPECT_FLOAT_EQ(own.volume, 1.0f);
}

TEST_F(SoundManagerTest, BadRequestsAreLoggedAndPlayNothing) {
  SoundManager& manager = LoadManager();
  // Taken after loading, so every bad request below is held against the same number and a single
  // start would show.
  const size_t before = started().size();
  manager.PlaySound("Nope");
  EXPECT_TRUE(log().Contains("audio clip does not exist"));
  // The size is the first index past the end and -1 the first below zero, so both bounds are
  // tried.
  manager.playSound(static_cast<int32_t>(manager.audios.size()));
  manager.playSound(-1);
  EXPECT_TRUE(log().Contains("no audio at index -1"));
  EXPECT_EQ(started().size(), before);
  // A loop of an unknown name keeps its pooled source, switched on but silent.
  manager.PlayLoopSound("Nope", 1.0f);
  audio::AudioSource* source = LoopSource(manager, "Nope");
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->gameObject().activeSelf());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(started().size(), before);
}

TEST_F(SoundManagerTest, ALoopKeepsItsSourceThroughRestartsAndStops) {
  SoundManager& manager = LoadManager();
  manager.PlayLoopSound("Coin", 0.5f);
  audio::AudioSource* source = LoopSource(manager, "Coin");
  ASSERT_NE(source, nullptr);
  // The loop must not sit on the own source, where the next one-shot would replace its clip.
  EXPECT_NE(source, manager.audioSource.get());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);

  manager.PlayLoopSound("Coin", 0.8f);  // restarts on the same source
  EXPECT_EQ(LoopSource(manager, "Coin"), source);
  // One start from the first call and one from the restart: asking for a running loop plays it
  // again and does not just change the volume.
  EXPECT_EQ(StartedCount("coin.wav"), 2);
  EXPECT_FLOAT_EQ(source->volume, 0.8f);

  manager.StopLoopSound("Coin");
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->gameObject().activeSelf());  // free in its pool again
  manager.StopLoopSound("Coin");                     // stopping twice is harmless
  manager.StopLoopSound("Never played");

  manager.PlayLoopSound("Coin", 0.5f);
  EXPECT_EQ(LoopSource(manager, "Coin"), source);
  EXPECT_TRUE(source->isPlaying());
  // Another name loops on a source of its own.
  manager.PlayLoopSound("Hit", 1.0f);
  EXPECT_NE(LoopSource(manager, "Hit"), source);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundManagerTest, LoopsNeedTheLoopAudioSourcePool) {
  // The pooler exists but has no pools, so the request fails on the missing name. The second scene
  // has no pooler at all and reaches the other message.
  LoadScene(R"({"objects": [{"name": "Pooler", "components": [{"type": "ObjectPooler"}]},
    {"name": "Sounds", "components": [{"type": "AudioSource", "playOnAwake": false},
      {"type": "KelpSoundManger", "audios": [{"audioName": "Coin", "clip": "audio/coin.json"}]}]}]})");
  auto& manager = *engine().Find("Sounds")->GetComponent<KelpSoundManger>();
  manager.PlayLoopSound("Coin", 1.0f);
  EXPECT_TRUE(log().Contains("Item with this name: LoopAudioSource not found"));
  // A failed request for a source leaves no entry, unlike a loop with an unknown clip name, which
  // keeps its source.
  EXPECT_TRUE(manager.loopAudioSourceDictionary.empty());
  manager.PlaySound("Coin");  // one-shots do not
  EXPECT_EQ(StartedCount("coin.wav"), 1);

  LoadScene(R"({"objects": [{"name": "Sounds", "components": [{"type": "KelpSoundManger"}]}]})");
  auto& alone = *engine().Find("Sounds")->GetComponent<KelpSoundManger>();
  alone.PlayLoopSound("Coin", 1.0f);
  EXPECT_TRUE(log().Contains("no object pooler in the scene"));
  alone.PlaySound("Coin");  // no own source: nothing to play on, nothing to log
}

TEST_F(SoundManagerTest, ASecondClipOfOneNameEndsTheDictionary) {
  // The names run A, B, A, C. Filling stops at the second A, so the dictionary holds A and B, and
  // C is left out although its own name is unique. A keeps the clip of its first entry.
  LoadScene(R"({"objects": [{"name": "Sounds", "components": [{"type": "KelpSoundManger", "audios": [
    {"audioName": "A", "clip": "audio/coin.json"}, {"audioName": "B", "clip": "audio/hit.json"},
    {"audioName": "A", "clip": "audio/win.json"}, {"audioName": "C", "clip": "audio/throw.json"}]}]}]})");
  auto& manager = *engine().Find("Sounds")->GetComponent<KelpSoundManger>();
  EXPECT_EQ(manager.soundDictionary.size(), 2u);
  EXPECT_EQ(manager.soundDictionary.count("C"), 0u);
  EXPECT_EQ(manager.soundDictionary.find("A")->second.get(), manager.audios[0].clip.get());
  EXPECT_TRUE(log().Contains("two audios are named \"A\""));
}

TEST_F(SoundManagerTest, TheMusicLoopsFromTheFirstFrameUntilSwitchedOff) {
  SoundManager& manager = LoadManager();
  // Loading the scene does not start the music; it takes the first frame.
  EXPECT_EQ(StartedCount("music_gameplay.wav"), 0);
  engine().StepFrames(1);
  audio::AudioSource* music = LoopSource(manager, "MusicGamePlay");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.7f);
  // Switching off the object behind the music stops the loop and gives its source back. The source
  // is only switched off, not destroyed, so the pointer taken above can still be read.
  engine().Find("BackgroundSound")->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(music->gameObject().activeSelf());
}

TEST_F(SoundManagerTest, TheSwitchMutesAfterItsClickAndIsSaved) {
  SoundManager& manager = LoadManager();
  engine().StepFrames(1);
  EXPECT_TRUE(manager.isSoundOn);
  EXPECT_FLOAT_EQ(audio::AudioListener::volume(), 1.0f);
  EXPECT_FALSE(std::filesystem::exists(PlayerData::FilePath()));  // nothing saved yet

  struct Step {
    bool on;
    float volume;
  };
  // The sound starts switched on, so every step is a real flip. Going off, on and off again shows
  // that the file is rewritten in both directions, not just written once.
  const Step steps[] = {{false, 0.0f}, {true, 1.0f}, {false, 0.0f}};
  long clicks = StartedCount("button.wav");
  for (const Step& s : steps) {
    manager.toggleSoundOnOff();
    // The expected count is raised before comparing, so each flip must start exactly one click,
    // the flips to off included.
    EXPECT_EQ(StartedCount("button.wav"), ++clicks);
    EXPECT_EQ(manager.isSoundOn, s.on);
    EXPECT_FLOAT_EQ(audio::AudioListener::volume(), s.volume);
    PlayerData::Reset();  // read back what the file holds
    EXPECT_EQ(PlayerData::Instance().soundSetting, s.on);
  }
}

TEST_F(SoundManagerTest, TheSwitchSurvivesARestart) {
  LoadManager();
  engine().StepFrames(1);
  SoundManager::Instance()->toggleSoundOnOff();
  // A new process: the record is read from the file again, the next scene's manager starts.
  PlayerData::Reset();
  // The listener's volume is not part of the scene, so it is put back to full by hand. The zero
  // expected at the end can then come only from the next manager applying the saved setting.
  audio::AudioListener::SetVolume(1.0f);
  SoundManager& next = LoadManager();
  engine().StepFrames(1);
  EXPECT_FALSE(next.isSoundOn);
  EXPECT_FLOAT_EQ(audio::AudioListener::volume(), 0.0f);
}

TEST_F(SoundManagerTest, TheSoundButtonFlipsTheSwitchAndShowsIt) {
  LoadManager(R"(, {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"template": "templates/economy/sound_switch.json"}]})");
  engine().StepFrames(1);
  GameObject& button = *engine().Find("SoundSwitch");
  const SoundSwitch& view = *button.GetComponent<SoundSwitch>();
  // Both icons are checked, so exactly one may be on: with both on or both off the result is false
  // whichever state is asked for.
  auto iconsShow = [&](bool soundOn) {
    return view.onIcon->activeSelf() == soundOn && view.offIcon->activeSelf() == !soundOn;
  };
  EXPECT_TRUE(iconsShow(true));
  button.GetComponent<ui::Button>()->Press();
  EXPECT_FALSE(SoundManager::Instance()->isSoundOn);
  // No frame is stepped between the press and this check, so the button's own press must update
  // the icons at once. A change from elsewhere may take until the next frame.
  EXPECT_TRUE(iconsShow(false));
  // Changed by anyone else, the button follows within the frame.
  SoundManager::Instance()->toggleSoundOnOff();
  engine().StepFrames(1);
  EXPECT_TRUE(iconsShow(true));
}

}  // namespace
}  // namespace cantoss
