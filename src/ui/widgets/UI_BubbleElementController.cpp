/*
 * Runs one bubble through growing, waiting, shrinking and switching off, steered by _hiding and
 * _deltaTime. SetData resets both and starts the growth; Update counts the time and hands over to
 * EndShowing, after which a coroutine deactivates the object and OnDisable reports it. LateUpdate
 * keeps placing the bubble throughout, shrinking included.
 */
#include "ui/widgets/UI_BubbleElementController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/UI_BubleImageController.h"
#include "ui/widgets/WorldAnchor.h"

namespace cantoss {

namespace {
// The pop-in's overshoot: a lively bounce for a small icon.
constexpr float kPopAmplitude = 1.9f;
}  // namespace

void UI_BubbleElementController::Awake() {
  if (!imageController) imageController = GetComponent<UI_BubleImageController>();
  _rectTransform = GetComponent<ui::RectTransform>();
  _rootRectTransform = widgets::RootRect(*this);
  widgets::CameraOrMain(_cachedCamera);
}

void UI_BubbleElementController::SetData(const BubbleImageData& bubbleData) {
  widgets::CameraOrMain(_cachedCamera);
  _data = bubbleData;
  // Remembers whether a target was given at all: a bubble without one ends by time alone, while
  // one that loses its target ends early.
  _followsTarget = static_cast<bool>(_data.TargetPosition);
  _deltaTime = 0.0f;
  _hiding = false;
  if (UI_BubleImageController* images = imageController.get()) {
    images->SetBubbleImageData(_data.bubbleImageColor, _data.targetImageSprite, _data.displayCross);
  }
  Place();
  Show();
}

void UI_BubbleElementController::Update() {
  if (_hiding) return;
  if (_followsTarget && !_data.TargetPosition) {
    EndShowing();
    return;
  }
  _deltaTime += Time::deltaTime();
  // The growth counts towards the time: with lifeTime 2 and tweenTime 0.845 the shrink starts
  // about 2.845 seconds after SetData.
  if (_deltaTime >= _data.lifeTime + tweenTime) EndShowing();
}

void UI_BubbleElementController::EndShowing() {
  _deltaTime = 0.0f;
  Hide();
  // Called after Hide and through a copy, so the callback may replace onCompleted or call SetData
  // again; Show then stops the pending switch-off.
  if (std::function<void()> done = onCompleted) done();
}

void UI_BubbleElementController::LateUpdate() { Place(); }

void UI_BubbleElementController::Place() {
  const Transform* target = _data.TargetPosition.get();
  const render::Camera* camera = widgets::CameraOrMain(_cachedCamera);
  // With the target gone the bubble keeps its last position while it shrinks.
  if (target == nullptr || camera == nullptr) return;
  const Vector3 world = target->position() + camera->transform().rotation() * Vector3(_data.v2_offset.x, _data.v2_offset.y, 0.0f);
  widgets::PlaceOver(_rectTransform.get(), world, camera, _rootRectTransform.get());
}

void UI_BubbleElementController::Show() {
  tween::Kill(transform(), true);
  // A switch-off left from an earlier shrink would deactivate the bubble while it is showing
  // again.
  StopCoroutine(_switchOff);
  tween::ScaleTo(transform(), Vector3::one(), tweenTime).SetEase(tween::Ease::OutElastic, kPopAmplitude);
}

void UI_BubbleElementController::Hide() {
  tween::Kill(transform(), true);
  _hiding = true;
  tween::ScaleTo(transform(), Vector3::zero(), tweenTime).SetEase(tween::Ease::InExpo);
  StopCoroutine(_switchOff);
  _switchOff = StartCoroutine(SwitchOffAfterHiding());
}

Routine UI_BubbleElementController::SwitchOffAfterHiding() {
  co_await WaitForSeconds(tweenTime);
  co_await WaitForEndOfFrame();
  gameObject().SetActive(false);
}

void UI_BubbleElementController::OnDisable() {
  // Only a bubble that popped out is done; one switched off with its window is not.
  if (!_hiding) return;
  // Cleared before the callback, which may hand the bubble out again at once.
  _hiding = false;
  _followsTarget = false;
  if (std::function<void()> off = onSwitchedOff) off();
}

struct UI_BubbleElementController::Registration {
  static void Describe(TypeBuilder<UI_BubbleElementController>& t) {
    t.Base<Component>();
    t.Field("imageController", &UI_BubbleElementController::imageController);
    t.Field("tweenTime", &UI_BubbleElementController::tweenTime);
  }
};

CANTOSS_TYPE(UI_BubbleElementController) { UI_BubbleElementController::Registration::Describe(t); }

}  // namespace cantoss
