/*
 * Turns calls on a component into voices of the engine's audio system, keeping one voice id for
 * the main clip and a list of ids for one-shots. Enabling registers the source with the system,
 * whose frame-end pass then keeps its voices at the current volume; disabling stops the sounds and
 * unregisters it. Without a current engine no sound starts.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/math/Mathf.h"

namespace cantoss::audio {

namespace {
audio::AudioSystem* System() {
  Engine* e = Engine::TryCurrent();
  return e != nullptr ? &e->GetSystem<audio::AudioSystem>() : nullptr;
}
}  // namespace

// Source volume and scale are clamped together, before the master applies: volume 0.7 at scale 2
// gives 1, and a master of 0.5 makes that 0.5.
float AudioSource::EffectiveVolume(float scale) const {
  const audio::AudioSystem* s = System();
  const float master = s != nullptr ? s->masterVolume : 1.0f;
  return mute ? 0.0f : Mathf::Clamp01(volume * scale) * Mathf::Clamp01(master);
}

void AudioSource::Play() {
  audio::AudioSystem* s = System();
  if (s == nullptr) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source ('" + gameObject().name() + "')");
    return;
  }
  // The old voice stops before the clip is checked, so playing with no clip just silences the
  // source. One-shots keep sounding.
  s->Stop(_voice);
  _voice = 0;
  _paused = false;
  if (!clip) return;
  _appliedVolume = EffectiveVolume(1.0f);
  // A clip that cannot start leaves 0 here, which reads as not playing.
  _voice = s->Start(*clip, _appliedVolume, loop);
}

void AudioSource::Stop() {
  audio::AudioSystem* s = System();
  if (s == nullptr) return;
  s->Stop(_voice);
  _voice = 0;
  for (const auto& shot : _oneShots) s->Stop(shot.first);
  _oneShots.clear();
  _paused = false;
}

void AudioSource::Pause() {
  if (_voice == 0) return;
  _paused = true;
  if (audio::AudioSystem* s = System()) s->SetPaused(_voice, true);
}

void AudioSource::UnPause() {
  if (_voice == 0 || !_paused) return;
  _paused = false;
  if (audio::AudioSystem* s = System()) s->SetPaused(_voice, false);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
  audio::AudioSystem* s = System();
  if (s == nullptr || c == nullptr) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source ('" + gameObject().name() + "')");
    return;
  }
  // The scale is kept with the voice so that later volume changes can be multiplied by it again.
  if (const int v = s->Start(*c, EffectiveVolume(volumeScale), false); v != 0) _oneShots.emplace_back(v, volumeScale);
}

bool AudioSource::isPlaying() const {
  const audio::AudioSystem* s = System();
  return s != nullptr && _voice != 0 && !_paused && s->IsPlaying(_voice);
}

void AudioSource::OnEnable() {
  if (audio::AudioSystem* s = System()) s->Track(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // FindSystem may return null, so unregistering is skipped when the engine has no audio system.
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* s = e->FindSystem<audio::AudioSystem>()) s->Untrack(*this);
  }
}

void AudioSource::OnDestroy() { Stop(); }

CANTOSS_TYPE(AudioSource) {
  t.Base<Component>();
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("loop", &AudioSource::loop);
  t.Field("mute", &AudioSource::mute);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace cantoss::audio
