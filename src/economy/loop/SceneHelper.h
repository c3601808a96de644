#pragma once
// Scene loads behind the visual scripting package's colour fade, with a call once the
// scene is there.
//
// One load is remembered at a time: a second call before the first scene has loaded
// replaces the remembered scene and callback, so only the last caller hears back. The
// callback runs when a scene of the remembered name announces itself loaded; loads of other
// scenes in between are ignored.
#include <functional>
#include <string>

#include "platform/math/Color.h"

namespace cantoss {

enum class LoadSceneMode { Single = 0, Additive = 1 };

namespace SceneHelper {

// The transition the fade is made from (a ScreenFade with an image child to tint).
inline constexpr const char* kTransitionTemplate = "templates/scene_fade.json";

// The engine loads one scene at a time: Additive is logged and loaded as Single.
void LoadSceneFade(const std::string& scene, LoadSceneMode mode, float duration, const Color& color,
                   std::function<void()> loadComplete = {});

// The scene a load is waiting for ("" when none), for tests and the log.
const std::string& PendingScene();
// Forgets a pending load and its callback (tests; an engine going away).
void Reset();

}  // namespace SceneHelper

}  // namespace cantoss
