#pragma once
// The gameplay music: loops "MusicGamePlay" at volume 0.7 on the scene's sound manager from
// its first run, and stops it when switched off.
#include "platform/engine/Component.h"

namespace cantoss {

class BackgroundSound : public Component {
 public:
  // Music volume, 0..1.
  static constexpr float kMusicVolume = 0.7f;

 public:
  void Start() override;
  void OnDisable() override;
};

}  // namespace cantoss
