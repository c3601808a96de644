#pragma once
// UI_BarController: a circular progress bar over a moving world object, fed by the
// callbacks of its CircularBarData. Pooled by WindowCircularBars.
//
// Timing: every UpdateRate seconds (Update) it polls the caption, the progress and the
// visibility, and ends itself once the progress reaches its end (1 when filling, 0 when
// emptying); between polls they stay as they were. It follows its target every frame, in
// LateUpdate, at the target's position plus offset (world units, x and y).
//
// Ending (TurnOff): the initial scale is restored, the object deactivated, then OnCompleted
// runs. A bar whose target has been destroyed ends the same way at its next frame, so its
// owner always gets it back. TurnOffWithoutCallBack ends it without OnCompleted.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "ui/widgets/CircularBarData.h"

namespace cantoss::render {
class Camera;
}  // namespace cantoss::render

namespace cantoss::ui {
class CanvasGroup;
class RectTransform;
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class UI_CircleController;
class UI_RadialSprite;

class UI_BarController : public Component {
 public:
  // The one on this object when not assigned.
  Ref<UI_CircleController> circleController;
  Ref<ui::CanvasGroup> canvasGroup;
  // World units added to the target's x and y.
  Vector2 offset{0.0f, 2.0f};
  bool bUpdateColor = false;
  // The caption; its parent object is the caption's bubble.
  Ref<ui::TextLabel> showText;
  std::vector<Ref<UI_RadialSprite>> radialSprites;
  // Run when the bar ends by itself (not by TurnOffWithoutCallBack).
  std::function<void()> OnCompleted;

  ui::RectTransform* MainCanvas() const;
  void SetMainCanvas(ui::RectTransform* canvas);
  // The main camera, looked up on first use.
  render::Camera* TargetCamera();
  const CircularBarData& data() const { return _data; }

  void SetData(const CircularBarData& circularBarData);
  void UpdateSliderValue(float val);
  void ResetSlider(bool endsOnZero, bool shouldTween);
  void UpdateCircleColor(float val);
  void SetVisible(bool visible);
  // false: back to the initial scale and deactivated; true: nothing.
  void SetBarVisiblityState(bool activeState);
  void TurnOffWithoutCallBack();
  void UpdateSprites();
  void UpdateSpritesState();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  struct Registration;

 private:
  void SetPositionInCanvas(Vector3 targetPos, Vector2 newOffset);
  void UpdateText();
  void TurnOff();
  void SwitchOff();
  Vector3 TargetPoint() const;
  bool TargetLost() const;

  CircularBarData _data;
  float _updateRateTimer = 0.0f;
  Ref<ui::RectTransform> mCanvas;
  Ref<ui::RectTransform> _rectTransform;
  Vector3 _mBarInitialScale = Vector3::one();
  Ref<render::Camera> _targetCamera;
  // SetData was given a target: its loss ends the bar.
  bool _followsTarget = false;
};

}  // namespace cantoss
