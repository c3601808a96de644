#include "economy/loop/SceneHelper.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/script/SceneTransitions.h"
#include "platform/ui/Image.h"

namespace cantoss {

namespace {

struct Pending {
  std::string scene;
  std::function<void()> loadComplete;
};

Pending& State() {
  static Pending pending;
  return pending;
}

// Every transition reports its load here; only the scene last asked for is answered, so a
// load that was replaced before it finished calls nobody.
void OnSceneLoaded(const std::string& loaded) {
  Pending& p = State();
  if (p.scene.empty() || loaded != p.scene) return;
  std::function<void()> done = std::move(p.loadComplete);
  p.loadComplete = {};
  p.scene.clear();
  if (done) done();
}

}  // namespace

namespace SceneHelper {

void LoadSceneFade(const std::string& scene, LoadSceneMode mode, float duration, const Color& color,
                   std::function<void()> loadComplete) {
  if (mode != LoadSceneMode::Single) {
    Debug::LogWarning("SceneHelper: scenes load one at a time; '" + scene + "' replaces the open scene");
  }
  Pending& p = State();
  p.scene = scene;
  p.loadComplete = std::move(loadComplete);
  const Template* transition = Resources::LoadTemplate(kTransitionTemplate);
  GameObject* root = script::SceneTransitions::LoadScene(
      scene, duration, color, [] { OnSceneLoaded(Engine::Current().activeScene().name()); }, transition);
  if (root == nullptr) return;
  // The template's own look is the designers'; the caller's colour tints its first image.
  for (Transform* child : root->transform().children()) {
    if (auto* image = child->gameObject().GetComponentInChildren<ui::Image>(true)) {
      image->color = color;
      break;
    }
  }
}

const std::string& PendingScene() { return State().scene; }

void Reset() {
  Pending& p = State();
  p.scene.clear();
  p.loadComplete = {};
}

}  // namespace SceneHelper

}  // namespace cantoss
