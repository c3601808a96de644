/*
 * Stands between audio sources and the sound backend: sources hold voice ids, and the system
 * records those it started so that it can silence them when the engine goes. Frame begin passes
 * time to the backend; frame end walks the tracked sources and pushes changed volumes and pause
 * state to their voices. Tracked sources are raw pointers, so a source must leave the list before
 * its memory goes.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/detail/AudioBackend.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DisplayModule.h"

namespace cantoss::audio {

namespace {

// Backends are process-wide (the device opens once); engines come and go over them.
detail::AudioBackend* ChooseBackend() {
  static std::unique_ptr<detail::AudioBackend> silent = detail::CreateNullAudio();
  static std::unique_ptr<detail::AudioBackend> sdl;
  static bool triedSdl = false;
  const char* env = std::getenv("CANTOSS_AUDIO");
  // Checked before the display module is loaded, so a headless run or the "null" setting never
  // touches it.
  if (Application::isHeadless() || (env != nullptr && std::string_view(env) == "null")) return silent.get();
  if (!triedSdl) {
    // Set before the attempt, so a failed device is tried and logged once per process, and later
    // engines go straight to the silent backend.
    triedSdl = true;
    std::string error;
    // The SDL mixer lives in the display module, beside the window.
    if (const render::detail::DisplayModule* display = render::detail::LoadDisplayModule(error)) {
      sdl = display->openAudio(error);
    }
    if (!sdl) Debug::Log("Audio: no sound device (" + error + "); the game plays silently");
  }
  return sdl ? sdl.get() : silent.get();
}

}  // namespace

AudioSystem::AudioSystem() : _backend(ChooseBackend()) {}

AudioSystem::~AudioSystem() {
  // Sounds of this engine end with it.
  for (int v : _voices) _backend->Stop(v);
}

AudioSystem& AudioSystem::Get() { return Engine::Current().GetSystem<AudioSystem>(); }

std::string AudioSystem::backendName() const { return _backend->name(); }

int AudioSystem::Start(const AudioClip& clip, float volume, bool loop) {
  const int v = _backend->Start(clip, volume, loop);
  _started.push_back(clip.file);
  if (v != 0) {
    _voices.push_back(v);
    // A sound started during a listener pause is held at once, since ApplyVolumes acts on the
    // pause only when it changes.
    if (paused) _backend->SetPaused(v, true);
  }
  return v;
}

void AudioSystem::Stop(int voice) {
  if (voice == 0) return;
  _backend->Stop(voice);
  _voices.erase(std::remove(_voices.begin(), _voices.end(), voice), _voices.end());
}

void AudioSystem::SetPaused(int voice, bool p) {
  // Either pause is enough to hold a voice: unpausing one source while the listener is paused
  // keeps it held.
  if (voice != 0) _backend->SetPaused(voice, p || paused);
}

void AudioSystem::SetVolume(int voice, float volume) {
  if (voice != 0) _backend->SetVolume(voice, volume);
}

bool AudioSystem::IsPlaying(int voice) const { return voice != 0 && _backend->IsPlaying(voice); }

void AudioSystem::Track(AudioSource& source) {
  // A source enabled again is not listed twice.
  if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) {
  _sources.erase(std::remove(_sources.begin(), _sources.end(), &source), _sources.end());
}

void AudioSystem::OnComponentDestroyed(Component& component) {
  // Compares addresses only, so it works for a component of any type and needs no cast.
  _sources.erase(std::remove(_sources.begin(), _sources.end(), &component), _sources.end());
}

// Unscaled time, so slowing or stopping the game's time scale does not stretch sounds.
void AudioSystem::OnFrameBegin() { _backend->Advance(Engine::Current().clock().unscaledDeltaTime); }

void AudioSystem::OnFrameEnd() { ApplyVolumes(); }

void AudioSystem::ApplyVolumes() {
  // Both changes are noted before the applied values are overwritten, so every source in the loop
  // sees them.
  const bool masterChanged = _appliedMaster != masterVolume;
  const bool pauseChanged = _appliedPause != paused;
  _appliedMaster = masterVolume;
  _appliedPause = paused;
  for (AudioSource* s : _sources) {
    // Finished one-shots leave; the rest follow the source's volume.
    auto& shots = s->_oneShots;
    shots.erase(std::remove_if(shots.begin(), shots.end(),
                               [&](const auto& shot) {
                                 if (IsPlaying(shot.first)) return false;
                                 Stop(shot.first);
                                 return true;
                               }),
                shots.end());
    const float volume = s->EffectiveVolume(1.0f);
    // Volumes go to the backend only on a change. One-shots use their own scale: source volume
    // 0.5, scale 0.5 and master 1 give 0.25.
    if (masterChanged || volume != s->_appliedVolume) {
      s->_appliedVolume = volume;
      SetVolume(s->_voice, volume);
      for (const auto& [voice, scale] : shots) SetVolume(voice, s->EffectiveVolume(scale));
    }
    if (pauseChanged) {
      // Passes the source's own flag, so a source paused by itself stays paused when the listener
      // resumes.
      SetPaused(s->_voice, s->_paused);
      for (const auto& shot : shots) SetPaused(shot.first, false);
    }
  }
}

}  // namespace cantoss::audio
