#pragma once
// Prize: one of the objects the two sides play for. Its life in a match:
//   spawned in the box beside the table (physics on, pickable, price label hidden)
//   -> held by the player's finger (label shown), dragged along the plane over the table
//   -> either placed in a slot (IsCollected: frozen, no longer pickable, label always
//      shown) or, when setup ends unplaced, shrinking away and destroyed
//   -> once placed, maybe won (RewardGiven; its tween animation plays), queued on the
//      winner's rewards table and dropped onto the table (physics on, landing timer armed)
//   -> landed: OnCompleteJob, on the first touch of a surface tagged targetTag or when
//      missedCollisionThreshold seconds have passed, whichever comes first.
//
// The touch-library references are the prize's own components (template data); the price
// label sits on a child object, since showing and hiding it switches that object.
#include <cstdint>
#include <string>
#include <vector>

#include "match/prizes/RewardsDatabase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Math.h"

namespace cantoss {

class GameObject;
class LookAtConstraint;
struct ConstraintSource;
}  // namespace cantoss

namespace cantoss::render {
class TextMesh;
}  // namespace cantoss::render

namespace cantoss {
namespace physics3d {
class Collider;
class Rigidbody;
}  // namespace physics3d
namespace touch {
class AxisConstraint;
class DragUpdater;
class Finger;
class FingerSelectable;
class RigidbodyChaser;
}  // namespace touch
namespace tween {
class TweenAnimation;
}

class Prize : public Component {
 public:
  // --- template data ---
  std::vector<Ref<physics3d::Collider>> colliders;
  Ref<physics3d::Rigidbody> rigidBody;
  // Keeps the label turned towards the camera (a source is added at spawn).
  Ref<LookAtConstraint> lookAtConstraint;
  // World-space label showing Value, on a child object.
  Ref<render::TextMesh> priceText;
  Ref<touch::FingerSelectable> selectableByFinger;
  Ref<touch::RigidbodyChaser> chaseRigidbody;
  // Its plane is set to the match's plane over the table whenever the prize is enabled.
  Ref<touch::DragUpdater> multiUpdate;
  std::vector<Ref<touch::AxisConstraint>> axisConstraints;
  // Played when the prize is won.
  Ref<tween::TweenAnimation> tweenAnimation;
  // World rotation (Euler degrees) the prize turns to in a slot.
  Vector3 localRoationWhileSelectedOnTable;
  // Seconds after a drop within which a landing must be seen before it is assumed.
  float missedCollisionThreshold = 1.5f;
  // Tag of the surface a dropped prize lands on.
  std::string targetTag = "Table";
  // Metres above a slot's origin at which the prize rests.
  float LocalYOffsetForPlacement = 0.118f;
  // Invoked when a dropped prize has landed (or is deemed to have); listeners that want
  // one call remove themselves.
  Event<> OnCompleteJob;

  // Worth in wealth (dollars). Changed only by Init, MultiplyReward and IncrementByPercent
  // (and by template data, for prizes not made from the database).
  int32_t Value() const { return _value; }
  // Standing in a slot.
  bool IsCollected() const { return _isCollected; }
  void SetIsCollected(bool collected) { _isCollected = collected; }
  // Won by one of the sides.
  bool RewardGiven() const { return _rewardGiven; }
  void SetRewardGiven(bool given) { _rewardGiven = given; }
  // The database record it was made from (empty for a prize not made from the database).
  const RewardData& data() const { return _data; }
  // Local scale cached when the prize first ran.
  Vector3 initialScale() const { return _initialScale; }

  // Takes the record's value; the label shows it.
  void Init(const RewardData& data);
  // Value = floor(Value * value).
  void MultiplyReward(float value);
  // Value += floor(p * Value), p = value clamped to 0..1 (2 doubles, negatives do nothing).
  void IncrementByPercent(float value);
  void SetTextActive(bool active);
  // Arms the landing timer with missedCollisionThreshold seconds.
  void ResetColliderTimer();
  // true: a dynamic body with continuous collision detection and colliders on; false:
  // kinematic, discrete, colliders off (frozen where it stands).
  void SetPhysicsSimulationState(bool state);
  void SetCollidersState(bool active);
  // Called by the slot that takes the prize over: frozen, no longer pickable, label shown
  // for good.
  void OnEnterToPrizeSlot();
  // The drag updater, finger selectable, chaser and axis constraints.
  void SetTouchComponentsActive(bool active);
  // Replays tweenAnimation from its beginning.
  void OnStartRewardTween();
  // After initDelay seconds, shrinks to nothing over a random min..max seconds (InCubic),
  // then destroys the prize's object.
  void ShrinkAndDestroy(float initDelay, float min, float max);
  void ProvideLookAtConstraint(const ConstraintSource& source);
  // Scene wiring's form: the source object's transform at weight 1.
  void ProvideLookAtConstraint(GameObject* source);
  void ResetScale();

  struct Registration;

 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const physics3d::Collision& collision) override;

 private:
  void UpdateLabel();
  void OnSelected(touch::Finger* finger);
  void OnDeselected();

  int32_t _value = 0;
  RewardData _data;
  bool _hasCollidedWithTable = false;
  Vector3 _initialScale = Vector3::one();
  float _collidedTimer = 0;
  bool _isCollected = false;
  bool _rewardGiven = false;
};

}  // namespace cantoss
