/*
 * Runs a circular progress bar that follows a world object and ends itself. SetData copies the
 * request and shows its starting state; Update then polls the callbacks at the requested rate,
 * while LateUpdate moves the bar every frame. When progress reaches its end value or the target is
 * destroyed, TurnOff resets and deactivates the bar, then runs OnCompleted. A missing circle,
 * caption or canvas group is skipped.
 */
#include "ui/widgets/UI_BarController.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/UI_CircleController.h"
#include "ui/widgets/UI_RadialSprite.h"
#include "ui/widgets/WorldAnchor.h"

namespace cantoss {

void UI_BarController::Awake() {
  if (!circleController) circleController = GetComponent<UI_CircleController>();
  if (bUpdateColor) UpdateCircleColor(0.0f);
  _rectTransform = GetComponent<ui::RectTransform>();
  if (!mCanvas) mCanvas = widgets::RootRect(*this);
  // Kept so that SwitchOff can undo any scaling before the bar is used again.
  _mBarInitialScale = transform().localScale();
}

ui::RectTransform* UI_BarController::MainCanvas() const { return mCanvas.get(); }
void UI_BarController::SetMainCanvas(ui::RectTransform* canvas) { mCanvas = canvas; }

render::Camera* UI_BarController::TargetCamera() { return widgets::CameraOrMain(_targetCamera); }

void UI_BarController::SetData(const CircularBarData& circularBarData) {
  _data = circularBarData;
  // Without a target at this point the bar never counts as lost, and SetPositionInCanvas leaves it
  // where it is.
  _followsTarget = static_cast<bool>(_data.TargetPosition);
  _updateRateTimer = 0.0f;
  if (ui::TextLabel* caption = showText.get()) {
    // The bubble is the caption's parent object, so hiding it hides the caption too.
    if (Transform* bubble = caption->transform().parent()) bubble->gameObject().SetActive(_data.showTextBubble);
  }
  UpdateText();
  if (UI_CircleController* circle = circleController.get()) {
    // Starts at the end opposite the goal: full for a bar that empties, empty for one that fills.
    circle->UpdateSliderValue(_data.EndsOnZero ? 1.0f : 0.0f, false);
  }
  SetPositionInCanvas(TargetPoint(), offset);
  // The empty callback is tested first because calling an empty std::function throws.
  SetVisible(!_data.IsVisible || _data.IsVisible());
  // Icons are fetched here and not in Update, so a later change in GetSprites does not show by
  // itself.
  UpdateSprites();
}

void UI_BarController::Update() {
  if (TargetLost()) {
    TurnOff();
    return;
  }
  _updateRateTimer += Time::deltaTime();
  // With UpdateRate 0.25 and frames of 0.1 s the timer reads 0.1, 0.2, 0.3, so the third frame
  // polls. The reset below drops the surplus 0.05.
  if (_updateRateTimer < _data.UpdateRate) return;
  UpdateText();
  const float val = _data.Progress ? _data.Progress() : 0.0f;
  _updateRateTimer = 0.0f;
  UpdateSliderValue(val);
  if (bUpdateColor) UpdateCircleColor(val);
  SetVisible(!_data.IsVisible || _data.IsVisible());
  // Tested after the slider has the final value. The comparisons also catch progress that
  // overshoots 0 or 1.
  if ((_data.EndsOnZero && val <= 0.0f) || (!_data.EndsOnZero && val >= 1.0f)) TurnOff();
}

void UI_BarController::LateUpdate() {
  if (TargetLost()) return;  // ended at the next Update
  SetPositionInCanvas(TargetPoint(), offset);
}

bool UI_BarController::TargetLost() const { return _followsTarget && !_data.TargetPosition; }

Vector3 UI_BarController::TargetPoint() const {
  const Transform* target = _data.TargetPosition.get();
  return target != nullptr ? target->position() : Vector3::zero();
}

void UI_BarController::SetPositionInCanvas(Vector3 targetPos, Vector2 newOffset) {
  offset = newOffset;
  if (!_data.TargetPosition) return;
  // The offset is added in world space before projection: a target at (1, 2, 3) with offset (0.5,
  // 1) is placed as (1.5, 3, 3).
  widgets::PlaceOver(_rectTransform.get(), targetPos + Vector3(offset.x, offset.y, 0.0f), TargetCamera(), mCanvas.get());
}

void UI_BarController::UpdateText() {
  if (ui::TextLabel* caption = showText.get()) caption->SetText(_data.UpdateText ? _data.UpdateText() : std::string());
}

void UI_BarController::UpdateSliderValue(float val) {
  if (UI_CircleController* circle = circleController.get()) circle->UpdateSliderValue(val, false);
}

void UI_BarController::ResetSlider(bool endsOnZero, bool shouldTween) {
  if (UI_CircleController* circle = circleController.get()) circle->ResetSlider(endsOnZero, shouldTween);
}

void UI_BarController::UpdateCircleColor(float val) {
  if (UI_CircleController* circle = circleController.get()) circle->UpdateCircleColorGradient(val);
}

void UI_BarController::SetVisible(bool visible) {
  // Hides by alpha, not by deactivating: an inactive object gets no Update and could not poll
  // IsVisible to come back.
  if (ui::CanvasGroup* group = canvasGroup.get()) group->alpha = visible ? 1.0f : 0.0f;
}

void UI_BarController::SetBarVisiblityState(bool activeState) {
  // True does nothing here; false switches the bar off without running OnCompleted.
  if (!activeState) SwitchOff();
}

void UI_BarController::SwitchOff() {
  transform().SetLocalScale(_mBarInitialScale);
  gameObject().SetActive(false);
}

void UI_BarController::TurnOff() {
  // Returns the colour to the starting value, 1 for a bar that empties and 0 for one that fills,
  // matching the slider start in SetData.
  if (bUpdateColor) UpdateCircleColor(_data.EndsOnZero ? 1.0f : 0.0f);
  _followsTarget = false;
  SwitchOff();
  // Copied first: the callback may hand the bar out again and set a new one.
  if (std::function<void()> done = OnCompleted) done();
}

// Repeats TurnOff's steps except OnCompleted, so a change to the clean-up belongs in both.
void UI_BarController::TurnOffWithoutCallBack() {
  if (bUpdateColor) UpdateCircleColor(_data.EndsOnZero ? 1.0f : 0.0f);
  _followsTarget = false;
  SwitchOff();
}

void UI_BarController::UpdateSprites() {
  // Every slot is hidden first, so icons from an earlier use do not remain when the new data has
  // fewer or none.
  for (const Ref<UI_RadialSprite>& slot : radialSprites) {
    if (UI_RadialSprite* s = slot.get()) s->gameObject().SetActive(false);
  }
  if (!_data.GetSprites) return;
  const std::optional<std::vector<Ref<ui::Sprite>>> sprites = _data.GetSprites();
  if (!sprites) return;
  // Five sprites for three slots show the first three; two sprites leave the third slot hidden.
  const size_t n = std::min(sprites->size(), radialSprites.size());
  for (size_t i = 0; i < n; ++i) {
    if (UI_RadialSprite* s = radialSprites[i].get()) {
      s->SetSprite((*sprites)[i]);
      s->gameObject().SetActive(true);
    }
  }
}

void UI_BarController::UpdateSpritesState() {
  if (!_data.GetSpriteState) return;
  const std::vector<bool> states = _data.GetSpriteState();
  const size_t n = std::min(states.size(), radialSprites.size());
  for (size_t i = 0; i < n; ++i) {
    // False entries are skipped, so this method only adds check marks and never takes one away.
    if (!states[i]) continue;
    if (UI_RadialSprite* s = radialSprites[i].get()) s->EnableCheckMark();
  }
}

struct UI_BarController::Registration {
  static void Describe(TypeBuilder<UI_BarController>& t) {
    t.Base<Component>();
    t.Field("circleController", &UI_BarController::circleController);
    t.Field("canvasGroup", &UI_BarController::canvasGroup);
    t.Field("offset", &UI_BarController::offset);
    t.Field("bUpdateColor", &UI_BarController::bUpdateColor);
    t.Field("mCanvas", &UI_BarController::mCanvas);
    t.Field("showText", &UI_BarController::showText);
    t.Field("radialSprites", &UI_BarController::radialSprites);
  }
};

CANTOSS_TYPE(UI_BarController) { UI_BarController::Registration::Describe(t); }

}  // namespace cantoss
