#pragma once
// Scene loads behind a colour fade.
//
// LoadScene puts a transition object on screen (kept through the load), raises its
// ScreenFade from clear to opaque over the first half of `durationSeconds`, loads the scene
// (single mode, as SceneManager::LoadScene does), calls onLoaded once the new scene's
// objects exist and have had Awake and OnEnable, then fades back to clear over the second
// half and destroys the transition object. The fade runs on unscaled time, so it goes on
// while the game is paused. If the scene cannot be loaded, the error is in the log,
// onLoaded is not called, and the fade clears over the old scene.
//
// The transition object is made from `transition` when given (an object template whose
// root or children carry a ScreenFade; its children may hold images the caller tints);
// otherwise it is built in code: a root "SceneTransition" with a ScreenFade and one child
// "Image". Either way the fade's colour is set to `color`.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/math/Color.h"

namespace cantoss {
class Template;
}

namespace cantoss::script {

namespace SceneTransitions {

// Returns the transition object, for the caller to tint (a template that cannot be made
// falls back to the plain one, logged).
GameObject* LoadScene(const std::string& sceneName, float durationSeconds, const Color& color,
                      std::function<void()> onLoaded = {}, const Template* transition = nullptr);

}  // namespace SceneTransitions

}  // namespace cantoss::script
