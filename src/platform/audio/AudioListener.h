#pragma once
// The ear of the game: its master volume scales every sound. The game's sound switch sets it
// to 0 or 1. Kept by the current engine (a new engine starts at 1). The component is what
// scenes place on their camera; the volume is shared whether or not one exists.
#include "platform/engine/Component.h"

namespace cantoss::audio {

class AudioListener : public Component {
 public:
  // 0..1 (values outside are clamped).
  static float volume();
  static void SetVolume(float volume);
  // Pausing holds every source where it is until unpaused.
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace cantoss::audio
