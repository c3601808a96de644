#pragma once
// Press feedback for the buttons and toggles of a screen: a light haptic tap on every click
// of a button below this object, and on every toggle below it that is switched on
// (switching one off gives no tap). The controls are wired once, at the end of the frame
// the controller is created in, switched-off ones included; controls made later are not.
#include <string>

#include "platform/audio/AudioSource.h"
#include "services/LazySingleton.h"

namespace cantoss {

class ButtonsSoundController : public LazySingleton<ButtonsSoundController> {
 public:
  // Kept for scene data; the tap plays no sound.
  Ref<audio::AudioSource> audioSource;
  // "UI" once the controls are wired.
  std::string _audioClipName;

  // A light haptic impact. Popup buttons call it as their press feedback.
  void PlayButtonSound();

 public:
  void Awake() override;

 private:
  Routine WireControlsAtEndOfFrame();
  void OnToggleValueChanged(bool isOn);
};

}  // namespace cantoss
