#pragma once
// UI_BubbleElementController: an icon bubble over a world object. SetData pops it in (its
// scale to 1 over tweenTime, elastic); it stays lifeTime seconds, then pops out (scale to 0
// over tweenTime, exponential ease-in) and onCompleted runs at that moment; tweenTime later,
// at the end of that frame, its object is switched off and onSwitchedOff runs.
//
// A pool takes the bubble back on onSwitchedOff, not on onCompleted: a bubble handed out
// again while it is still shrinking would otherwise be switched off under its new user and
// never come back. A bubble whose target is destroyed pops out at once, the same way.
// Placement is in LateUpdate: the target's position plus v2_offset turned by the camera.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/widgets/BubbleImageData.h"

namespace cantoss::render {
class Camera;
}  // namespace cantoss::render

namespace cantoss::ui {
class RectTransform;
}  // namespace cantoss::ui

namespace cantoss {

class UI_BubleImageController;

class UI_BubbleElementController : public Component {
 public:
  using BubbleImageData = cantoss::BubbleImageData;

  std::function<void()> onCompleted;
  // Run once each time the bubble's object is switched off after popping out.
  std::function<void()> onSwitchedOff;
  // The one on this object when not assigned.
  Ref<UI_BubleImageController> imageController;
  // Seconds of the pop-in and of the pop-out.
  float tweenTime = 0.845f;

  void SetData(const BubbleImageData& bubbleData);
  const BubbleImageData& data() const { return _data; }
  // Seconds shown so far (0 again once it has begun to pop out).
  float shownSeconds() const { return _deltaTime; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  struct Registration;

 private:
  void Place();
  void Show();
  void Hide();
  void EndShowing();
  Routine SwitchOffAfterHiding();

  BubbleImageData _data;
  Ref<ui::RectTransform> _rectTransform;
  Ref<ui::RectTransform> _rootRectTransform;
  Ref<render::Camera> _cachedCamera;
  float _deltaTime = 0.0f;
  bool _followsTarget = false;
  bool _hiding = false;
  RoutineHandle _switchOff;
};

}  // namespace cantoss
