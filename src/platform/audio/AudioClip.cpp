#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/engine/Application.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss {

namespace {
bool AssetExists(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::is_regular_file(Application::assetsPath() + "/" + relative, ec);
}
}  // namespace

AudioClip* AudioClip::Find(std::string_view name) {
  const std::string base = "audio/" + std::string(name);
  if (AssetExists(base + ".json")) {
    std::string error;
    if (auto* clip = Resources::Load<AudioClip>(base + ".json", &error)) return clip;
    return nullptr;  // the loader has logged what is wrong with the file
  }
  // A bare sound file: one clip for it, kept by the resource cache like a loaded asset
  // (the Ref reads empty once the cache lets it go).
  static std::unordered_map<std::string, Ref<AudioClip>> made;
  for (const char* ext : {".wav", ".ogg"}) {
    if (!AssetExists(base + ext)) continue;
    if (AudioClip* clip = made[base].get()) return clip;
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::string(name));
    clip->file = base + ext;
    AudioClip* raw = clip.get();
    Resources::AddAsset(base + ext, std::move(clip));
    made[base] = raw;
    return raw;
  }
  Debug::LogError("Audio clip \"" + std::string(name) + "\" not found: no " + base + ".json, .wav or .ogg under " +
                  Application::assetsPath());
  return nullptr;
}

std::string AudioClip::resolvedPath() const {
  if (!file.empty() && file[0] == '/') return file;
  return Application::assetsPath() + "/" + file;
}

float AudioClip::length() const {
  if (_length >= 0) return _length;
  _length = 0;
  SDL_AudioSpec wav;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(resolvedPath().c_str(), &wav, &data, &bytes) != nullptr) {
    const int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * int(wav.channels);
    if (frameBytes > 0 && wav.freq > 0) _length = float(double(bytes) / frameBytes / wav.freq);
    SDL_FreeWAV(data);
  }
  return _length;
}

CANTOSS_TYPE(AudioClip) { t.Field("file", &AudioClip::file); }

}  // namespace cantoss
