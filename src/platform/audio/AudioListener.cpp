/*
 * Static volume and pause switches that write into the current engine's audio system, then push
 * the change to its voices at once instead of at frame end.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Registration.h"
#include "platform/math/Mathf.h"

namespace cantoss::audio {

float AudioListener::volume() { return audio::AudioSystem::Get().masterVolume; }
void AudioListener::SetVolume(float v) {
  // Clamped before it is stored: 1.5 becomes 1.
  audio::AudioSystem::Get().masterVolume = Mathf::Clamp01(v);
  audio::AudioSystem::Get().ApplyVolumes();
}
bool AudioListener::pause() { return audio::AudioSystem::Get().paused; }
void AudioListener::SetPause(bool p) {
  audio::AudioSystem::Get().paused = p;
  audio::AudioSystem::Get().ApplyVolumes();
}

CANTOSS_TYPE(AudioListener) { t.Base<Component>(); }

}  // namespace cantoss::audio
