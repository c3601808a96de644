#pragma once
// What a sound backend does for the audio system. Volumes are final (master included).
#include <memory>
#include <string>

namespace cantoss::audio {
class AudioClip;
}  // namespace cantoss::audio

namespace cantoss::audio::detail {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // A voice id (> 0), or 0 when the clip cannot be played.
  virtual int Start(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Seconds of the engine's unscaled clock since the last call (the silent backend's time).
  virtual void Advance(double seconds) = 0;
};

// The SDL mixer on the default device; nullptr (reason in error) when no device opens.
// Built into the display module (render/DisplayModule.h), not the audio library.
std::unique_ptr<AudioBackend> CreateSdlAudio(std::string& error);
std::unique_ptr<AudioBackend> CreateNullAudio();

}  // namespace cantoss::audio::detail
