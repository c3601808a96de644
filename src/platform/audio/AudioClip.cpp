#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "platform/audio/detail/WavLength.h"
#include "platform/engine/Application.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss::audio {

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

float AudioClip::length() const {
  if (_length >= 0) return _length;
  _length = 0;
  const std::string path = resolvedPath();
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) return _length;
  std::string error;
  const double seconds = audio::detail::WavLength(in, bytes, error);
  if (seconds >= 0) {
    _length = float(seconds);
  } else {
    Debug::LogVerbose("Audio clip \"" + name() + "\": " + path + ": " + error + "; it lasts no time");
  }
  return _length;
}

CANTOSS_TYPE(AudioClip) { t.Field("file", &AudioClip::file); }

}  // namespace cantoss::audio
