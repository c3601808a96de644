// The SDL mixer backend: one mixer channel per sounding voice, clips decoded on first play
// and kept for the process.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/AudioBackend.h"
#include "platform/engine/Log.h"

namespace cantoss::audio::detail {

namespace {

constexpr int kChannels = 32;

class SdlAudio final : public AudioBackend {
 public:
  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    _owner.assign(kChannels, 0);
    _opened = true;
    return true;
  }

  ~SdlAudio() override {
    if (!_opened) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) {
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl"; }

  int Start(const AudioClip& clip, float volume, bool loop) override {
    Mix_Chunk* chunk = Chunk(clip);
    if (chunk == nullptr) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
      Debug::LogVerbose(std::string("Audio: no free channel for ") + clip.file);
      return 0;
    }
    const int id = _next++;
    _owner[size_t(channel)] = id;
    _channelOf[id] = channel;
    Mix_Volume(channel, ToMixer(volume));
    return id;
  }

  void Stop(int voice) override {
    const int c = Channel(voice);
    if (c >= 0) {
      Mix_HaltChannel(c);
      _owner[size_t(c)] = 0;
    }
    _channelOf.erase(voice);
  }

  void SetPaused(int voice, bool paused) override {
    const int c = Channel(voice);
    if (c < 0) return;
    if (paused) {
      Mix_Pause(c);
    } else {
      Mix_Resume(c);
    }
  }

  void SetVolume(int voice, float volume) override {
    const int c = Channel(voice);
    if (c >= 0) Mix_Volume(c, ToMixer(volume));
  }

  bool IsPlaying(int voice) const override {
    const int c = Channel(voice);
    return c >= 0 && Mix_Playing(c) != 0 && Mix_Paused(c) == 0;
  }

  void Advance(double) override {}

 private:
  static int ToMixer(float v) { return int(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * MIX_MAX_VOLUME)); }

  // The channel still playing this voice's sound, or -1 once another voice took it over.
  int Channel(int voice) const {
    auto it = _channelOf.find(voice);
    if (it == _channelOf.end() || _owner[size_t(it->second)] != voice) return -1;
    return it->second;
  }

  Mix_Chunk* Chunk(const AudioClip& clip) {
    const std::string path = clip.resolvedPath();
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
      Debug::LogError("Audio clip \"" + clip.name() + "\" cannot be played: " + path + ": " + Mix_GetError());
    }
    // A file that failed stays failed: one message, not one per play.
    _chunks.emplace(path, chunk);
    return chunk;
  }

  bool _opened = false;
  std::unordered_map<std::string, Mix_Chunk*> _chunks;
  std::vector<int> _owner;                  // voice id per channel, 0 when free
  std::unordered_map<int, int> _channelOf;  // voice id to channel
  int _next = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudio(std::string& error) {
  auto audio = std::make_unique<SdlAudio>();
  if (!audio->Open(error)) return nullptr;
  return audio;
}

}  // namespace cantoss::audio::detail
