/*
 * Carries one prize through a match: its worth and label, whether it can be touched, whether
 * physics moves it, and the report that it has landed. Start ties the label to finger selection,
 * and OnEnterToPrizeSlot unties it and freezes the body. After a win, OnCompleteJob is raised
 * either by OnCollisionEnter or by the countdown in Update; both stay idle until RewardGiven is
 * set, and the countdown also needs ResetColliderTimer. OnEnable and OnDisable keep the prize's
 * entry in the manager's enabledPrizes list.
 */
#include "match/prizes/Prize.h"

#include <cmath>
#include <limits>

#include "match/prizes/LookAtConstraint.h"
#include "match/prizes/PrizeDragPlane.h"
#include "match/prizes/PrizeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "platform/touch/AxisConstraint.h"
#include "platform/touch/DragUpdater.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/RigidbodyChaser.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"

namespace cantoss {

namespace {

// floor(x) as a 32-bit value; beyond the range (or NaN) it saturates instead of being
// undefined, so a designer's absurd multiplier cannot crash the match.
int32_t FloorToInt(double x) {
  // NaN fails both comparisons below and would reach the cast, so it is sorted out first.
  if (std::isnan(x)) return std::numeric_limits<int32_t>::min();
  const double f = std::floor(x);
  if (f <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (f >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(f);
}

}  // namespace

void Prize::Init(const RewardData& data) {
  _data = data;
  _value = data.ItemValue;
  UpdateLabel();
}

void Prize::MultiplyReward(float value) {
  // A value of 15 times 1.5 is 22.5 and becomes 22. The product is a float, so values above
  // 16777216 may lose their last digits.
  _value = FloorToInt(static_cast<float>(_value) * value);
  UpdateLabel();
}

void Prize::IncrementByPercent(float value) {
  // With a value of 75, 0.5 adds floor(37.5) = 37 and gives 112.
  const float p = Mathf::Clamp(value, 0.0f, 1.0f);
  // Wealth wraps like every other 32-bit counter of the match.
  const int64_t sum = static_cast<int64_t>(_value) + FloorToInt(static_cast<float>(p * static_cast<float>(_value)));
  // The detour through uint32_t keeps the low 32 bits of the sum: 2147483647 plus 1 becomes
  // -2147483648.
  _value = static_cast<int32_t>(static_cast<uint32_t>(sum));
  UpdateLabel();
}

void Prize::UpdateLabel() {
  if (render::TextMesh* label = priceText.get()) label->SetText(std::to_string(_value));
}

void Prize::SetTextActive(bool active) {
  if (render::TextMesh* label = priceText.get()) label->gameObject().SetActive(active);
}

// The timer starts at 0, which Update treats as not armed, so without this call only a touch of
// the target surface reports a landing.
void Prize::ResetColliderTimer() { _collidedTimer = missedCollisionThreshold; }

void Prize::SetPhysicsSimulationState(bool state) {
  if (physics3d::Rigidbody* body = rigidBody.get()) {
    body->collisionDetectionMode =
        state ? physics3d::CollisionDetectionMode::Continuous : physics3d::CollisionDetectionMode::Discrete;
    body->isKinematic = !state;
  }
  SetCollidersState(state);
}

void Prize::SetCollidersState(bool active) {
  for (const Ref<physics3d::Collider>& c : colliders) {
    if (physics3d::Collider* collider = c.get()) collider->SetEnabled(active);
  }
}

// Expects Start to have run already: Start would otherwise add the selection listeners again and
// hide the label of a prize standing in its slot.
void Prize::OnEnterToPrizeSlot() {
  SetPhysicsSimulationState(false);
  if (touch::FingerSelectable* selectable = selectableByFinger.get()) {
    // The listeners go before Deselect is called, so that letting go of the prize does not reach
    // OnDeselected, which hides the label. Deselecting in turn comes before the touch components
    // are switched off below.
    selectable->onSelected.RemoveListener(this, &Prize::OnSelected);
    selectable->onDeselected.RemoveListener(this, &Prize::OnDeselected);
    selectable->Deselect();
  }
  SetTextActive(true);
  SetTouchComponentsActive(false);
}

void Prize::SetTouchComponentsActive(bool active) {
  if (auto* drag = multiUpdate.get()) drag->SetEnabled(active);
  if (auto* selectable = selectableByFinger.get()) selectable->SetEnabled(active);
  if (auto* chaser = chaseRigidbody.get()) chaser->SetEnabled(active);
  for (const Ref<touch::AxisConstraint>& c : axisConstraints) {
    if (touch::AxisConstraint* constraint = c.get()) constraint->SetEnabled(active);
  }
}

void Prize::OnStartRewardTween() {
  if (tween::TweenAnimation* animation = tweenAnimation.get()) animation->DORestart();
}

void Prize::ShrinkAndDestroy(float initDelay, float min, float max) {
  // Drawn anew for each call, so prizes that start shrinking together can vanish at different
  // moments.
  const float duration = Random::Range(min, max);
  tween::ScaleTo(transform(), Vector3::zero(), duration)
      .SetDelay(initDelay)
      .SetEase(tween::Ease::InCubic)
      .OnComplete([go = Ref<GameObject>(&gameObject())] { Destroy(go.get()); });
}

void Prize::ProvideLookAtConstraint(const ConstraintSource& source) {
  if (LookAtConstraint* constraint = lookAtConstraint.get()) constraint->AddSource(source);
}

void Prize::ProvideLookAtConstraint(GameObject* source) {
  if (source == nullptr) return;
  ConstraintSource s;
  s.sourceTransform = Ref<Transform>(&source->transform());
  s.weight = 1.0f;
  ProvideLookAtConstraint(s);
}

// Before Start has run the cached scale is still (1, 1, 1), not the template's own.
void Prize::ResetScale() { transform().SetLocalScale(_initialScale); }

void Prize::OnEnable() {
  if (touch::DragUpdater* drag = multiUpdate.get()) {
    // Without a match around (a prize shown in a menu) the authored plane stays.
    if (touch::TouchPlane* plane = PrizeDragPlane()) drag->SetPlane(plane);
  }
  if (PrizeManager* manager = PrizeManager::Instance()) manager->enabledPrizes.push_back(Ref<Prize>(this));
}

void Prize::OnDisable() {
  PrizeManager* manager = PrizeManager::Instance();
  if (manager == nullptr) return;
  // Undoes the entry made in OnEnable, so switching a prize off and on does not list it twice.
  // Entries whose reference is empty are swept out in the same pass.
  std::erase_if(manager->enabledPrizes, [this](const Ref<Prize>& p) { return !p || p.get() == this; });
}

void Prize::Start() {
  // Taken before any later tween or placement changes the scale; what stands here at the first run
  // is what ResetScale restores.
  _initialScale = transform().localScale();
  if (touch::FingerSelectable* selectable = selectableByFinger.get()) {
    selectable->onSelected.AddListener(this, &Prize::OnSelected);
    selectable->onDeselected.AddListener(this, &Prize::OnDeselected);
  }
  SetTextActive(false);
}

void Prize::OnSelected(touch::Finger*) { SetTextActive(true); }

void Prize::OnDeselected() { SetTextActive(false); }

void Prize::Update() {
  // A threshold of 1.5 with frames of 0.5 seconds counts 1.0, 0.5, 0 and reports in the third
  // frame. From then on the timer is no longer above 0, so the countdown does not report again
  // unless it is rearmed.
  if (!_rewardGiven || _hasCollidedWithTable || !(_collidedTimer > 0)) return;
  _collidedTimer -= Time::deltaTime();
  if (_collidedTimer <= 0) OnCompleteJob.Invoke();
}

void Prize::OnCollisionEnter(const physics3d::Collision& collision) {
  if (!_rewardGiven || _hasCollidedWithTable) return;
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(targetTag)) return;
  // Set before the listeners run: it stops the countdown in Update and makes further contacts
  // return early, so this landing is not reported a second time.
  _hasCollidedWithTable = true;
  OnCompleteJob.Invoke();
}

struct Prize::Registration {
  static void Describe(TypeBuilder<Prize>& t) {
    t.Base<Component>();
    t.Field("colliders", &Prize::colliders);
    t.Field("rigidBody", &Prize::rigidBody);
    t.Field("lookAtConstraint", &Prize::lookAtConstraint);
    t.Field("priceText", &Prize::priceText);
    t.Field("selectableByFinger", &Prize::selectableByFinger);
    t.Field("chaseRigidbody", &Prize::chaseRigidbody);
    t.Field("multiUpdate", &Prize::multiUpdate);
    t.Field("axisConstraints", &Prize::axisConstraints);
    t.Field("tweenAnimation", &Prize::tweenAnimation);
    t.Field("localRoationWhileSelectedOnTable", &Prize::localRoationWhileSelectedOnTable);
    t.Field("missedCollisionThreshold", &Prize::missedCollisionThreshold);
    t.Field("targetTag", &Prize::targetTag);
    t.Field("LocalYOffsetForPlacement", &Prize::LocalYOffsetForPlacement);
    t.Field("Value", &Prize::_value);
    t.Field("OnCompleteJob", &Prize::OnCompleteJob);
    t.Method("MultiplyReward", &Prize::MultiplyReward);
    t.Method("IncrementByPercent", &Prize::IncrementByPercent);
    t.Method("OnStartRewardTween", &Prize::OnStartRewardTween);
    // The cast picks the GameObject overload; the bare name would be ambiguous between the two.
    t.Method("ProvideLookAtConstraint", static_cast<void (Prize::*)(GameObject*)>(&Prize::ProvideLookAtConstraint));
    t.Method("SetTextActive", &Prize::SetTextActive);
    t.Method("ResetColliderTimer", &Prize::ResetColliderTimer);
    t.Method("SetPhysicsSimulationState", &Prize::SetPhysicsSimulationState);
    t.Method("SetCollidersState", &Prize::SetCollidersState);
    t.Method("SetTouchComponentsActive", &Prize::SetTouchComponentsActive);
    t.Method("ResetScale", &Prize::ResetScale);
  }
};

CANTOSS_TYPE(Prize) { Prize::Registration::Describe(t); }

}  // namespace cantoss
