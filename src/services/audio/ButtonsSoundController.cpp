/*
 * Gives haptic feedback for the controls below this object. Awake only starts a coroutine, which
 * at the end of the frame adds this component as listener to the buttons and toggles; from then on
 * their events lead to PlayButtonSound.
 */
#include "services/audio/ButtonsSoundController.h"

#include "platform/engine/Registration.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace cantoss {

void ButtonsSoundController::Awake() { StartCoroutine(WireControlsAtEndOfFrame()); }

// Waiting for the end of the frame lets every control of the scene be created first.
Routine ButtonsSoundController::WireControlsAtEndOfFrame() {
  co_await WaitForEndOfFrame();
  // Replaces whatever value the scene data gave this field.
  _audioClipName = "UI";
  for (ui::Button* button : gameObject().GetComponentsInChildren<ui::Button>(true)) {
    button->onClick.AddListener(this, &ButtonsSoundController::PlayButtonSound);
  }
  for (ui::Toggle* toggle : gameObject().GetComponentsInChildren<ui::Toggle>(true)) {
    toggle->onValueChanged.AddListener(this, &ButtonsSoundController::OnToggleValueChanged);
  }
}

void ButtonsSoundController::OnToggleValueChanged(bool isOn) {
  // When switching one toggle on turns another off, both report a change, and this test leaves a
  // single tap.
  if (isOn) PlayButtonSound();
}

void ButtonsSoundController::PlayButtonSound() { haptics::Haptics::Current().Request(haptics::HapticTypes::LightImpact); }

CANTOSS_TYPE(ButtonsSoundController) {
  t.Base<Component>();
  t.Field("audioSource", &ButtonsSoundController::audioSource);
  t.Field("_audioClipName", &ButtonsSoundController::_audioClipName);
  t.Method("PlayButtonSound", &ButtonsSoundController::PlayButtonSound);
}

}  // namespace cantoss
