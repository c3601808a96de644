/*
 * Ties one boolean to the listener's master volume: 1 when on, 0 when off. Starting the manager
 * loads the boolean from a process-wide store, and each toggle writes it back there. Replacing the
 * store changes later loads and saves only; a manager that has already started keeps its current
 * state.
 */
#include "services/audio/SoundManager.h"

#include <utility>

#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"

namespace cantoss {

namespace {

// Without a save file behind it the switch lives as long as the process.
SoundSettingStore InProcessStore() {
  // Shared by the stores built here, so going back to the in-process store brings back the value
  // last saved through one, not true.
  static bool saved = true;
  return {[] { return saved; }, [](bool on) { saved = on; }};
}

SoundSettingStore& Store() {
  static SoundSettingStore store = InProcessStore();
  return store;
}

}  // namespace

void SoundManager::SetSettingStore(SoundSettingStore store) {
  // Start and toggleSoundOnOff call these functions without checking them, so a store that lacks
  // either one is replaced whole.
  if (!store.load || !store.save) store = InProcessStore();
  Store() = std::move(store);
}

SoundManager* SoundManager::Instance() {
  if (!m_instance.alive()) m_instance = Ref<SoundManager>(FindObjectOfType<SoundManager>());
  return m_instance.get();
}

void SoundManager::Start() {
  isSoundOn = Store().load();
  audio::AudioListener::SetVolume(isSoundOn ? 1.0f : 0.0f);
}

void SoundManager::toggleSoundOnOff() {
  playSound(AudioClips::UI);
  isSoundOn = !isSoundOn;
  audio::AudioListener::SetVolume(isSoundOn ? 1.0f : 0.0f);
  Store().save(isSoundOn);
}

CANTOSS_TYPE(SoundManager) {
  t.Base<KelpSoundManger>();
  t.Field("isSoundOn", &SoundManager::isSoundOn);
  t.Method("toggleSoundOnOff", &SoundManager::toggleSoundOnOff);
}

}  // namespace cantoss
