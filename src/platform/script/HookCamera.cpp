/*
 * Tracks enabled hooks in one list shared by the whole process; the last live entry supplies the
 * main camera, with a tag search as fallback.
 */
#include "platform/script/HookCamera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"

namespace cantoss::script {

namespace {
// Enabled hooks, latest last; a destroyed one reads empty and is passed over.
std::vector<Ref<HookCamera>>& Hooks() {
  static std::vector<Ref<HookCamera>> hooks;
  return hooks;
}
}  // namespace

HookCamera* HookCamera::Instance() {
  auto& hooks = Hooks();
  std::erase_if(hooks, [](const Ref<HookCamera>& h) { return !h.alive(); });
  // If A and then B are enabled, B is in use; disabling B brings A back.
  return hooks.empty() ? nullptr : hooks.back().get();
}

GameObject* HookCamera::MainCamera() {
  if (HookCamera* hook = Instance()) return &hook->gameObject();
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? engine->FindWithTag("MainCamera") : nullptr;
}

void HookCamera::OnEnable() {
  // Removing any earlier entry first keeps a hook in the list once and moves it to the end.
  OnDisable();
  Hooks().emplace_back(this);
}

void HookCamera::OnDisable() {
  std::erase_if(Hooks(), [this](const Ref<HookCamera>& h) { return !h || h.get() == this; });
}

CANTOSS_TYPE(HookCamera) {
  t.Base<Component>();
  t.FullName("cantoss.script.HookCamera");
}

}  // namespace cantoss::script
