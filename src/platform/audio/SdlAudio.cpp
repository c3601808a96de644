// The SDL mixer backend: one mixer channel per sounding voice, clips decoded on first play
// and kept for the process.
//
// SDL_mixer is opened with dlopen when a sound device is first wanted, not linked: it brings
// a dozen decoder libraries (2-3 MB of resident pages, and their share of every symbol
// lookup at start-up) that a headless run, which never opens a device, has no use for.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/AudioBackend.h"
#include "platform/engine/Log.h"

namespace cantoss::audio::detail {

namespace {

constexpr int kChannels = 32;
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";  // SDL_mixer 2's soname

// The mixer functions this backend calls, found in the library at first use.
struct MixerApi {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Paused) Paused = nullptr;
  decltype(&Mix_LoadWAV) LoadWAV = nullptr;
};

// Constant-initialised: it outlives the backend, which is destroyed at exit.
constinit MixerApi gMixer;

// The mixer, loaded once for the process (and never unloaded: the backend lives as long);
// nullptr, with the reason in error, when the library or one of its functions is missing.
const MixerApi* Mixer(std::string& error) {
  MixerApi& api = gMixer;
  static std::string failure;
  static bool loaded = false, tried = false;
  if (!tried) {
    tried = true;
    void* lib = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
      const char* why = dlerror();
      failure = std::string("cannot load ") + kMixerLibrary + ": " + (why != nullptr ? why : "unknown error");
    } else {
      loaded = true;
      auto find = [&](auto& fn, const char* name) {
        void* symbol = dlsym(lib, name);
        if (symbol == nullptr && loaded) {
          loaded = false;
          failure = std::string(kMixerLibrary) + " has no " + name;
        }
        std::memcpy(&fn, &symbol, sizeof fn);  // object to function pointer, as POSIX allows
      };
      find(api.OpenAudio, "Mix_OpenAudio");
      find(api.Init, "Mix_Init");
      find(api.AllocateChannels, "Mix_AllocateChannels");
      find(api.HaltChannel, "Mix_HaltChannel");
      find(api.FreeChunk, "Mix_FreeChunk");
      find(api.CloseAudio, "Mix_CloseAudio");
      find(api.Quit, "Mix_Quit");
      find(api.PlayChannel, "Mix_PlayChannel");
      find(api.Volume, "Mix_Volume");
      find(api.Pause, "Mix_Pause");
      find(api.Resume, "Mix_Resume");
      find(api.Playing, "Mix_Playing");
      find(api.Paused, "Mix_Paused");
      find(api.LoadWAV, "Mix_LoadWAV");
    }
  }
  if (!loaded) {
    error = failure;
    return nullptr;
  }
  return &api;
}

class SdlAudio final : public AudioBackend {
 public:
  explicit SdlAudio(const MixerApi& mixer) : _mix(mixer) {}

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    if (_mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    _mix.Init(MIX_INIT_OGG);
    _mix.AllocateChannels(kChannels);
    _owner.assign(kChannels, 0);
    _opened = true;
    return true;
  }

  ~SdlAudio() override {
    if (!_opened) return;
    _mix.HaltChannel(-1);
    for (auto& [path, chunk] : _chunks) {
      if (chunk != nullptr) _mix.FreeChunk(chunk);
    }
    _mix.CloseAudio();
    _mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl"; }

  int Start(const AudioClip& clip, float volume, bool loop) override {
    Mix_Chunk* chunk = Chunk(clip);
    if (chunk == nullptr) return 0;
    const int channel = _mix.PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
      Debug::LogVerbose(std::string("Audio: no free channel for ") + clip.file);
      return 0;
    }
    const int id = _next++;
    _owner[size_t(channel)] = id;
    _channelOf[id] = channel;
    _mix.Volume(channel, ToMixer(volume));
    return id;
  }

  void Stop(int voice) override {
    const int c = Channel(voice);
    if (c >= 0) {
      _mix.HaltChannel(c);
      _owner[size_t(c)] = 0;
    }
    _channelOf.erase(voice);
  }

  void SetPaused(int voice, bool paused) override {
    const int c = Channel(voice);
    if (c < 0) return;
    if (paused) {
      _mix.Pause(c);
    } else {
      _mix.Resume(c);
    }
  }

  void SetVolume(int voice, float volume) override {
    const int c = Channel(voice);
    if (c >= 0) _mix.Volume(c, ToMixer(volume));
  }

  bool IsPlaying(int voice) const override {
    const int c = Channel(voice);
    return c >= 0 && _mix.Playing(c) != 0 && _mix.Paused(c) == 0;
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
    Mix_Chunk* chunk = _mix.LoadWAV(path.c_str());
    if (chunk == nullptr) {
      Debug::LogError("Audio clip \"" + clip.name() + "\" cannot be played: " + path + ": " + Mix_GetError());
    }
    // A file that failed stays failed: one message, not one per play.
    _chunks.emplace(path, chunk);
    return chunk;
  }

  const MixerApi& _mix;
  bool _opened = false;
  std::unordered_map<std::string, Mix_Chunk*> _chunks;
  std::vector<int> _owner;                  // voice id per channel, 0 when free
  std::unordered_map<int, int> _channelOf;  // voice id to channel
  int _next = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudio(std::string& error) {
  const MixerApi* mixer = Mixer(error);
  if (mixer == nullptr) return nullptr;
  auto audio = std::make_unique<SdlAudio>(*mixer);
  if (!audio->Open(error)) return nullptr;
  return audio;
}

}  // namespace cantoss::audio::detail
