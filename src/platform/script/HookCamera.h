#pragma once
// HookCamera: marks the scene's main camera for the visual scripting package (camera
// actions, the MainCamera target). The most recently enabled hook is the one in use.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cantoss::script {

class HookCamera final : public Component {
 public:
  // The hook in use, or nullptr.
  static HookCamera* Instance();
  // The hook's object, else the first active object tagged "MainCamera"; nullptr if neither.
  static GameObject* MainCamera();

 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cantoss::script
