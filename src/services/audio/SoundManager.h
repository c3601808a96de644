#pragma once
// The scene's sound manager with the player's sound switch: the clips of KelpSoundManger,
// plus isSoundOn applied as the master volume (1 on, 0 off) and kept across restarts in the
// player's save file. Designers wire toggleSoundOnOff to the settings control.
//
// The switch reaches the save file through a SoundSettingStore that the economy library
// installs when it loads (the save file is the economy's); without one the switch starts
// on and is kept for the process only.
#include <functional>

#include "services/audio/KelpSoundManger.h"

namespace cantoss {

struct SoundSettingStore {
  // The saved switch; true when nothing is saved yet.
  std::function<bool()> load;
  // Stores the switch and writes it out at once.
  std::function<void(bool isSoundOn)> save;
};

class SoundManager : public KelpSoundManger {
 public:
  bool isSoundOn = true;

  // The scene's manager, looked up again among the active components whenever the cached
  // one is empty or destroyed; nullptr when the loaded scenes have none.
  static SoundManager* Instance();

  // Plays "UI" at the volume in force before the switch (so switching on is not heard),
  // flips isSoundOn, applies it to the master volume and saves it.
  void toggleSoundOnOff();

  // Replaces where the switch is kept (empty functions put the in-process store back).
  static void SetSettingStore(SoundSettingStore store);

 public:
  // Reads the saved switch and applies it to the master volume.
  void Start() override;

 private:
  static inline Ref<SoundManager> m_instance;
};

}  // namespace cantoss
