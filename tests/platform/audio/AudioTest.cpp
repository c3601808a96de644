// Audio sources, clips and the listener on the silent backend (headless), and the SDL mixer
// on SDL's dummy device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Plays clips through audio sources and checks what is reported as playing while the engine steps
// through time. Most tests run headless on the backend named "null", where a sound still lasts as
// long as its clip, so timing can be tested without a device. The audio system also records the
// files it has started, in order, which shows restarts and one-shots that isPlaying alone would
// not. A second fixture leaves headless mode to run the SDL backend on a dummy device.
class AudioTest : public testing::EngineTest {
 protected:
  // The clip is set after the component has been added, so nothing sounds until a test calls Play.
  // An unknown name leaves the source with a null clip.
  audio::AudioSource& Source(const char* clipName) {
    audio::AudioSource& s = GameObject::Create("speaker").AddComponent<audio::AudioSource>();
    s.clip = audio::AudioClip::Find(clipName);
    return s;
  }
  const std::vector<std::string>& started() { return audio::AudioSystem::Get().startedFiles(); }
};

TEST_F(AudioTest, OurClipsAreFoundByNameWithTheirLengths) {
  struct Case {
    const char* name;
    float seconds;
  };
  for (const Case c : {Case{"throw", 0.35f}, Case{"hit", 0.4f}, Case{"win", 1.2f}, Case{"coin", 0.32f},
                       Case{"button", 0.05f}, Case{"music_gameplay", 8.0f}}) {
    audio::AudioClip* clip = audio::AudioClip::Find(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_NEAR(clip->length(), c.seconds, 0.01f) << c.name;
    // Finding a name again gives the same object, which is why other tests can compare clips by
    // pointer.
    EXPECT_EQ(audio::AudioClip::Find(c.name), clip);
  }
  EXPECT_EQ(audio::AudioClip::Find("no such sound"), nullptr);
  EXPECT_TRUE(log().Contains("no such sound"));
  EXPECT_EQ(audio::AudioSystem::Get().backendName(), "null");
}

TEST_F(AudioTest, ABareSoundFileIsAClipToo) {
  testing::TempDir assets;
  std::filesystem::create_directories(assets.path() + "/audio");
  // Only the sound is copied, under a new name and with no JSON clip beside it. The length
  // expected below is therefore that of coin.
  std::filesystem::copy_file(testing::AssetsPath() + "/audio/coin.wav", assets.path() + "/audio/ping.wav");
  Application::SetAssetsPath(assets.path());
  audio::AudioClip* clip = audio::AudioClip::Find("ping");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->file, "audio/ping.wav");
  EXPECT_EQ(audio::AudioClip::Find("ping"), clip);
  EXPECT_NEAR(clip->length(), 0.32f, 0.01f);
}

TEST_F(AudioTest, AOneShotLastsAsLongAsItsClipAndALoopUntilStopped) {
  audio::AudioSource& shot = Source("coin");
  shot.Play();
  EXPECT_TRUE(shot.isPlaying());
  // Coin lasts 0.32 s: it still sounds after 0.25 s and is over after 0.4 s.
  StepSeconds(0.25f);
  EXPECT_TRUE(shot.isPlaying());
  StepSeconds(0.15f);
  EXPECT_FALSE(shot.isPlaying());

  audio::AudioSource& music = Source("music_gameplay");
  music.loop = true;
  music.Play();
  // The music is 8 s long, so at 9 s only the loop keeps it going.
  StepSeconds(9);
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndCutsWhatTheSourceWasPlaying) {
  audio::AudioSource& s = Source("win");
  s.Play();
  StepSeconds(1.0f);
  s.clip = audio::AudioClip::Find("hit");
  s.Play();
  s.clip = audio::AudioClip::Find("win");
  s.Play();
  // Win lasts 1.2 s. Had the last Play not started it over, it would have ended long before these
  // 2 s were up; so it is only 1 s in.
  StepSeconds(1.0f);
  EXPECT_TRUE(s.isPlaying()) << "the second win started over";
  EXPECT_EQ(started(), (std::vector<std::string>{"audio/win.wav", "audio/hit.wav", "audio/win.wav"}));

  // A one-shot plays beside it and leaves clip and isPlaying alone.
  s.PlayOneShot(audio::AudioClip::Find("coin"), 0.5f);
  EXPECT_EQ(s.clip.get(), audio::AudioClip::Find("win"));
  // Now win is at 1.5 s and over. The one-shot appears last in the started files although the
  // source's clip never changed.
  StepSeconds(0.5f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(started().back(), "audio/coin.wav");
}

TEST_F(AudioTest, PausedSourcesHoldTheirPlace) {
  audio::AudioSource& s = Source("coin");
  s.Play();
  StepSeconds(0.2f);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  // 0.2 s of coin's 0.32 s are used up before the pause. This second must not count, or nothing
  // would be left to resume; the 0.2 s after UnPause then run past the end.
  StepSeconds(1.0f);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  StepSeconds(0.2f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, DisabledSourcesStopAndRefuseToPlay) {
  audio::AudioSource& s = Source("music_gameplay");
  s.loop = true;
  s.Play();
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  // Play on a switched-off object does nothing but log a message, and the source can be played
  // again once the object is back on.
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log().Contains("Can not play a disabled audio source"));
  s.gameObject().SetActive(true);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // The looping source is destroyed while it plays; no check follows, the step only has to get
  // through.
  Destroy(&s.gameObject());
  engine().Step();
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipFromSceneData) {
  LoadScene(R"({"objects": [{"name": "music", "components": [
    {"type": "AudioSource", "clip": "audio/music_gameplay.json", "loop": true, "volume": 0.7}]},
    {"name": "quiet", "components": [{"type": "AudioSource", "clip": "audio/coin.json", "playOnAwake": false}]}]})");
  // The music leaves out playOnAwake and starts by itself, so playing is the default and "quiet"
  // has to turn it off.
  auto* music = engine().Find("music")->GetComponent<audio::AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.7f);
  EXPECT_FALSE(engine().Find("quiet")->GetComponent<audio::AudioSource>()->isPlaying());
}

TEST_F(AudioTest, TheListenerVolumeIsClampedAndStartsAtOneWithEachEngine) {
  EXPECT_EQ(audio::AudioListener::volume(), 1.0f);
  // Volumes are held between 0 and 1: 3 becomes 1 and -1 becomes 0.
  audio::AudioListener::SetVolume(3);
  EXPECT_EQ(audio::AudioListener::volume(), 1.0f);
  audio::AudioListener::SetVolume(-1);
  EXPECT_EQ(audio::AudioListener::volume(), 0.0f);
  // Muted, sounds still play (and still end): only nothing is heard.
  audio::AudioSource& s = Source("coin");
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  audio::AudioListener::SetPause(true);
  EXPECT_TRUE(audio::AudioListener::pause());
}

// The driver and headless mode are set before the test body asks for the audio system, and
// headless mode is back on before the engine is torn down.
class SdlAudioTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // SDL's dummy device mixes in real time and plays nothing aloud.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Application::SetHeadless(false);
  }
  void TearDown() override {
    Application::SetHeadless(true);
    EngineTest::TearDown();
  }
};

TEST_F(SdlAudioTest, PlaysStopsAndReportsUnplayableFiles) {
  auto& system = audio::AudioSystem::Get();
  // A machine may lack even the dummy device; the test is then skipped rather than failed.
  if (system.backendName() != "sdl") GTEST_SKIP() << "SDL could not open even its dummy audio device";
  audio::AudioSource& s = GameObject::Create("speaker").AddComponent<audio::AudioSource>();
  s.clip = audio::AudioClip::Find("music_gameplay");
  s.loop = true;
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  s.volume = 0.2f;
  engine().Step();
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());

  // The clip is built by hand because it has to name a file that does not exist. Play then leaves
  // the source silent and logs the file name.
  auto broken = std::make_unique<audio::AudioClip>();
  broken->file = "audio/missing.wav";
  s.clip = broken.get();
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log().Contains("missing.wav"));
}

}  // namespace
}  // namespace cantoss
