#pragma once
// The sound button of a screen: a click flips the scene's sound switch
// (SoundManager::toggleSoundOnOff), and the button shows onIcon while the sound is on and
// offIcon while it is off, following the switch however it is changed (it is checked each
// late frame). Wire the button's onClick to ToggleSound on this component:
//
//   {"type": "Button", "onClick": [{"target": {"ref": "switch", "component": "SoundSwitch"},
//                                   "method": "ToggleSound"}]}
//
// The sound manager and the button live in different templates, which cannot refer to each
// other; this component finds the manager when clicked. With no manager in the scene the
// button does nothing and shows the sound as on.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

class SoundSwitch : public Component {
 public:
  Ref<GameObject> onIcon;
  Ref<GameObject> offIcon;

  void ToggleSound();

 public:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void ShowState(bool isSoundOn);
  int _shown = -1;  // the state the icons show: 0 off, 1 on, -1 not yet shown
};

}  // namespace cantoss
