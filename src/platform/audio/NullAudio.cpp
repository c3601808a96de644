// The silent backend: nothing is heard, but every sound lasts as long as its clip, on the
// engine's clock, so that what the game asks of isPlaying is answered as with a device.
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/AudioBackend.h"

namespace cantoss::audio::detail {

namespace {

class NullAudio final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }

  int Start(const AudioClip& clip, float, bool loop) override {
    const int id = _next++;
    _voices[id] = Voice{clip.length(), 0, loop, false};
    return id;
  }
  void Stop(int voice) override { _voices.erase(voice); }
  void SetPaused(int voice, bool paused) override {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.paused = paused;
  }
  void SetVolume(int, float) override {}
  bool IsPlaying(int voice) const override {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.paused) return false;
    return it->second.loop || it->second.elapsed < it->second.length;
  }
  void Advance(double seconds) override {
    for (auto& [id, v] : _voices) {
      if (!v.paused) v.elapsed += seconds;
    }
  }

 private:
  struct Voice {
    double length, elapsed;
    bool loop, paused;
  };
  std::unordered_map<int, Voice> _voices;
  int _next = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateNullAudio() { return std::make_unique<NullAudio>(); }

}  // namespace cantoss::audio::detail
