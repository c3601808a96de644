#pragma once
// The current engine's audio: starts and stops sounds for the audio sources, applies their
// volumes and the master volume each frame, and picks the backend: the SDL mixer when a
// window runs and a device opens, the silent backend headless (or when no device exists, or
// CANTOSS_AUDIO=null). The silent backend keeps time as the engine's clock does, so
// isPlaying ends when a clip would have ended and game logic is the same without sound.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace cantoss::audio {
class AudioClip;
class AudioSource;
}  // namespace cantoss::audio

namespace cantoss::audio {

namespace detail {
class AudioBackend;
}

class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  static AudioSystem& Get();

  void OnFrameBegin() override;  // advances the silent backend's clock
  void OnFrameEnd() override;    // volumes of playing sources, finished one-shots
  void OnComponentDestroyed(Component& component) override;

  // "sdl" or "null".
  std::string backendName() const;

  float masterVolume = 1.0f;
  bool paused = false;
  // Brings every playing sound to its source's volume, the master volume and the pause
  // (each frame end, and at once when the listener changes).
  void ApplyVolumes();

  // --- used by AudioSource ---
  // A voice id (never 0), or 0 when the clip cannot be played.
  int Start(const AudioClip& clip, float volume, bool loop);
  void Stop(int voice);
  void SetPaused(int voice, bool paused);
  void SetVolume(int voice, float volume);
  bool IsPlaying(int voice) const;
  void Track(AudioSource& source);
  void Untrack(AudioSource& source);

  // For tests: the clip file of every sound asked for so far, in order (unplayable ones too).
  const std::vector<std::string>& startedFiles() const { return _started; }

 private:
  detail::AudioBackend* _backend;
  std::vector<AudioSource*> _sources;
  std::vector<int> _voices;  // every voice this engine started and has not stopped
  std::vector<std::string> _started;
  float _appliedMaster = 1.0f;
  bool _appliedPause = false;
};

}  // namespace cantoss::audio
