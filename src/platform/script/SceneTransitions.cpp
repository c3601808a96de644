/*
 * Runs a scene change as one coroutine hosted by an object that outlives the load. LoadScene
 * builds that object, prepares its ScreenFade and starts Transition, which fades up, requests the
 * load, waits for it to settle, reports the outcome and fades down. The coroutine holds Refs to
 * the object and the fade, because either may be destroyed while it is suspended.
 */
#include "platform/script/SceneTransitions.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/script/ScreenFade.h"

namespace cantoss::script {

namespace {

// Starts from the alpha the fade has now. With from 0, to 1 and 0.5 seconds, 0.125 seconds elapsed
// gives 0.25. Zero seconds skips the loop, so nothing is divided by zero and the alpha goes
// straight to its end value.
Routine FadeTo(Ref<ScreenFade> fade, float to, float seconds) {
  if (!fade) co_return;
  const float from = fade->alpha();
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    co_await NextFrame();
    // The fade can be destroyed during the wait, so the Ref is tested again after each frame.
    if (!fade) co_return;
    elapsed += Time::unscaledDeltaTime();
    fade->SetAlpha(Mathf::Lerp(from, to, elapsed / seconds));
  }
  // Frame times rarely add up to exactly the duration, so the end value is set outright.
  fade->SetAlpha(to);
}

Routine Transition(Ref<GameObject> root, Ref<ScreenFade> fade, std::string sceneName, float half,
                   std::function<void()> onLoaded) {
  co_await FadeTo(fade, 1.0f, half);

  Engine& engine = Engine::Current();
  // The engine names the scene after its file while it announces it, so any load that
  // comes after our request is ours.
  auto loaded = std::make_shared<bool>(false);
  // Listening starts before the request so that the announcement cannot be missed. The flag is
  // shared, so it stays valid for as long as the listener exists.
  const ListenerId listener = engine.sceneLoaded().AddListener([loaded](Scene&) { *loaded = true; });
  engine.RequestSceneLoad(sceneName);
  co_await WaitUntil([] { return !Engine::Current().sceneLoadPending(); });
  Engine::Current().sceneLoaded().RemoveListener(listener);
  if (*loaded) {
    if (onLoaded) onLoaded();
  } else {
    Debug::LogError("Scene transition: scene '" + sceneName + "' was not loaded; the fade clears over the old scene");
  }

  co_await FadeTo(fade, 0.0f, half);
  if (root) Destroy(root.get());
}

GameObject* MakeTransitionObject(const Template* transition) {
  if (transition != nullptr) {
    if (GameObject* go = Instantiate(*transition)) return go;
    Debug::LogError("Scene transition: the template '" + transition->path() + "' could not be made; using a plain fade");
  }
  GameObject& root = GameObject::Create("SceneTransition");
  root.AddComponent<ScreenFade>();
  GameObject::Create("Image", &root.transform());
  return &root;
}

}  // namespace

namespace SceneTransitions {

GameObject* LoadScene(const std::string& sceneName, float durationSeconds, const Color& color,
                      std::function<void()> onLoaded, const Template* transition) {
  Engine& engine = Engine::Current();
  GameObject* root = MakeTransitionObject(transition);
  root->SetActive(true);
  engine.DontDestroyOnLoad(*root);
  ScreenFade* fade = root->GetComponentInChildren<ScreenFade>();
  if (fade == nullptr) fade = &root->AddComponent<ScreenFade>();
  fade->SetAlpha(0.0f);
  fade->SetColor(color);
  // A negative duration counts as 0; 2 seconds gives 1 second each way.
  const float half = Mathf::Max(0.0f, durationSeconds) * 0.5f;
  root->transform().StartCoroutine(Transition(Ref<GameObject>(root), Ref<ScreenFade>(fade), sceneName, half, std::move(onLoaded)));
  return root;
}

}  // namespace SceneTransitions

}  // namespace cantoss::script
