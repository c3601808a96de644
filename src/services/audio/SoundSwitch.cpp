/*
 * Passes clicks on to the scene's sound manager and mirrors its isSoundOn in two icons set to
 * opposite states. The state is read back from the manager after a click, on enable and in each
 * late frame, and the icons are touched only when it differs from the one last shown.
 */
#include "services/audio/SoundSwitch.h"

#include "platform/engine/Registration.h"
#include "services/audio/SoundManager.h"

namespace cantoss {

namespace {
bool CurrentSwitch() {
  const SoundManager* manager = SoundManager::Instance();
  return manager == nullptr || manager->isSoundOn;
}
}  // namespace

void SoundSwitch::ToggleSound() {
  if (SoundManager* manager = SoundManager::Instance()) manager->toggleSoundOnOff();
  ShowState(CurrentSwitch());
}

void SoundSwitch::OnEnable() {
  // Since -1 equals neither 0 nor 1, the next ShowState sets both icons whatever state they were
  // left in.
  _shown = -1;
  ShowState(CurrentSwitch());
}

// The manager reads the saved switch in its first run, after this button was enabled.
void SoundSwitch::LateUpdate() { ShowState(CurrentSwitch()); }

void SoundSwitch::ShowState(bool isSoundOn) {
  const int state = isSoundOn ? 1 : 0;
  if (state == _shown) return;
  _shown = state;
  if (GameObject* on = onIcon.get()) on->SetActive(isSoundOn);
  if (GameObject* off = offIcon.get()) off->SetActive(!isSoundOn);
}

CANTOSS_TYPE(SoundSwitch) {
  t.Base<Component>();
  t.Field("onIcon", &SoundSwitch::onIcon);
  t.Field("offIcon", &SoundSwitch::offIcon);
  t.Method("ToggleSound", &SoundSwitch::ToggleSound);
}

}  // namespace cantoss
