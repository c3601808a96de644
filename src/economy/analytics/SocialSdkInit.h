#pragma once
// Start-up components of the outside SDKs, dropped in the first scene: SocialSdkInit starts
// the social SDK's initialisation with no callbacks (AnalyticManager gives its own), and
// AnalyticsSdkInit the analytics SDK's (which receives nothing from the game's code).
#include "platform/engine/Component.h"

namespace cantoss {

class SocialSdkInit : public Component {
 public:
  void Awake() override;
};

class AnalyticsSdkInit : public Component {
 public:
  void Awake() override;
};

}  // namespace cantoss
