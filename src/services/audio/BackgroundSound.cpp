/*
 * Starts the looping gameplay music in Start and stops the same clip in OnDisable; each looks the
 * manager up afresh and does nothing when the scene has none.
 */
#include "services/audio/BackgroundSound.h"

#include "platform/engine/Registration.h"
#include "services/audio/SoundManager.h"

namespace cantoss {

void BackgroundSound::Start() {
  if (SoundManager* manager = SoundManager::Instance()) manager->PlayLoopSound(AudioClips::MusicGamePlay, kMusicVolume);
}

void BackgroundSound::OnDisable() {
  if (SoundManager* manager = SoundManager::Instance()) manager->StopLoopSound(AudioClips::MusicGamePlay);
}

CANTOSS_TYPE(BackgroundSound) { t.Base<Component>(); }

}  // namespace cantoss
