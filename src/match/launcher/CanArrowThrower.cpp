#include "match/launcher/CanArrowThrower.h"

#include "platform/engine/FieldCheck.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics3d/Rigidbody.h"

namespace cantoss {

namespace {

// The opponent's throw never takes less than this share of the full force.
constexpr float kMinimumOpponentShare = 0.3f;

// The can's turn for every throw: forward along the direction, up as close as it gets to world
// x. Whether it then rolls or slides is its body's matter (the match's can slides: its
// rotation is frozen in the scene).
Quaternion RollingAlong(Vector3 direction) { return Quaternion::LookRotation(direction, Vector3::right()); }

}  // namespace

void CanArrowThrower::ProvideCan(Throwable* instance) {
  _throwable = instance;
  _canTransform = instance != nullptr ? &instance->transform() : nullptr;
  if (instance != nullptr) {
    if (physics3d::Rigidbody* body = instance->Body()) {
      body->drag = 0.0f;
      body->angularDrag = 0.0f;
    }
  }
  _isProvided = true;
}

void CanArrowThrower::ProvideFinger(touch::Finger* finger) { _finger = finger; }

void CanArrowThrower::MouseDown() {
  if (!_isButtonDown) {
    if (ArrowWorldPanel* panel = arrowPanel.get()) panel->OverrideRatioValue(0.0f);
  }
  _isButtonDown = true;
}

bool CanArrowThrower::Pull(Vector3& pull) const {
  const touch::Finger* finger = _finger.get();
  if (finger == nullptr) return false;
  Vector3 start, current;
  if (!screenDepth.Convert(finger->startScreenPosition(), start) || !screenDepth.Convert(finger->screenPosition(), current))
    return false;
  pull = current - start;
  return true;
}

void CanArrowThrower::Update() {
  if (!_isButtonDown) return;
  ArrowWorldPanel* panel = arrowPanel.get();
  Vector3 pull;
  if (panel == nullptr || !Pull(pull)) return;
  const float distance = pull.magnitude();
  // Back on the can: the aim is given up for as long as the finger stays there, and the
  // arrow goes with it, so a player sees that letting go now throws nothing.
  if (distance < dragDistanceMinCull || distance == 0.0f) {
    ClearAim();
    return;
  }
  const Vector3 direction = pull / distance;
  const float ratio = distancePowerScaler > 0.0f ? Mathf::Clamp01(distance / distancePowerScaler) : 1.0f;
  const float power = tween::Ease::EasedValue(0.0f, 1.0f, ratio, arrowFillEaseType);
  panel->ChangePullArrowRectY(power);
  panel->OverrideRatioValue(power);
  // The pull is a world vector, read in the pivot's parent space: the arrow panel lies so
  // that the parent's x-y plane is the table seen from the player's side.
  panel->ArrowDirectionTransform()->SetLocalRotation(Quaternion::LookRotation(Vector3::forward(), -direction));
}

void CanArrowThrower::OnMouseRelease() {
  if (!_isButtonDown) return;
  // Let go back on the can: no throw. The can stays held and the player may aim again.
  Vector3 pull;
  if (Pull(pull) && pull.magnitude() < dragDistanceMinCull) {
    CancelAim();
    return;
  }
  _isButtonDown = false;
  _finger.reset();
  onRelease.Invoke();
  // The arrow would stay at the start line while the can rolls away: drawn empty, it is gone.
  ResetRatioValue();
  // Holding no can: the release has been reported and that is all.
  if (!_isProvided || !_throwable) return;
  ArrowWorldPanel* panel = arrowPanel.get();
  if (panel == nullptr) return;
  const Vector3 direction = panel->GetForceDirection();
  Launch(direction, panel->UnitInterval() * maxThrowForce.Value());
  haptics::Haptics::Current().Request(haptics::HapticTypes::Vibrate);
  ReleaseCan();
}

void CanArrowThrower::CancelAim() {
  if (!_isButtonDown) return;
  _isButtonDown = false;
  _finger.reset();
  ClearAim();
}

void CanArrowThrower::ClearAim() {
  ResetRatioValue();
  if (ArrowWorldPanel* panel = arrowPanel.get()) panel->OverrideRatioValue(0.0f);
}

void CanArrowThrower::ThrowInRandomArcDirection() {
  // The match controller only calls this while a can is held; without one there is
  // nothing to throw and nothing to report.
  if (!_throwable) return;
  const float halfWidth = angleOffset.Value();
  const float yaw = Random::Range(-halfWidth, halfWidth);
  const Vector3 direction = Quaternion::AngleAxis(yaw, Vector3::up()) * Vector3::forward();
  const float share = Random::Range(kMinimumOpponentShare, 1.0f);
  Launch(direction, share * maxThrowForce.Value());
  onRelease.Invoke();
  haptics::Haptics::Current().Request(haptics::HapticTypes::Vibrate);
  ReleaseCan();
}

void CanArrowThrower::Launch(Vector3 direction, float speed) {
  _canTransform->SetLocalRotation(RollingAlong(direction));
  if (physics3d::Rigidbody* body = _throwable->Body()) body->isKinematic = false;
  _throwable->Fling(direction * speed);
}

void CanArrowThrower::ReleaseCan() {
  _throwable.reset();
  _canTransform.reset();
  _isProvided = false;
}

void CanArrowThrower::ResetRatioValue() {
  if (ArrowWorldPanel* panel = arrowPanel.get()) panel->ChangePullArrowRectY(0.0f);
}

void CanArrowThrower::OnDisable() {
  if (ArrowWorldPanel* panel = arrowPanel.get()) panel->gameObject().SetActive(false);
}

namespace {

// A throw needs a force the physics can take and a pull that reaches it.
std::string CheckThrowTuning(const CanArrowThrower& thrower) {
  return check::First({check::Within("maxThrowForce", thrower.maxThrowForce.Value(), 0, 1000),
                       check::Within("distancePowerScaler", thrower.distancePowerScaler, 1e-4, 1e4),
                       check::Within("dragDistanceMinCull", thrower.dragDistanceMinCull, 0, 1e4),
                       check::Within("angleOffset", thrower.angleOffset.Value(), -180, 180)});
}

}  // namespace

struct CanArrowThrower::Registration {
  static void Describe(TypeBuilder<CanArrowThrower>& t) {
    t.Base<Component>();
    t.Check(&CheckThrowTuning);
    t.Field("arrowPanel", &CanArrowThrower::arrowPanel);
    t.Field("maxThrowForce", &CanArrowThrower::maxThrowForce);
    t.Field("dragDistanceMinCull", &CanArrowThrower::dragDistanceMinCull);
    t.Field("distancePowerScaler", &CanArrowThrower::distancePowerScaler);
    // Upgrades drive the aim's pull and the launcher's tuning values.
    t.Member("distancePowerScaler", &CanArrowThrower::distancePowerScaler);
    t.Member("maxThrowForce", &CanArrowThrower::maxThrowForce);
    t.Member("angleOffset", &CanArrowThrower::angleOffset);
    t.Field("angleOffset", &CanArrowThrower::angleOffset);
    t.Field("screenDepth", &CanArrowThrower::screenDepth);
    t.Field("arrowFillEaseType", &CanArrowThrower::arrowFillEaseType);
    t.Field("onRelease", &CanArrowThrower::onRelease);
    t.Method("ProvideCan", &CanArrowThrower::ProvideCan);
    t.Method("ProvideFinger", &CanArrowThrower::ProvideFinger);
    t.Method("MouseDown", &CanArrowThrower::MouseDown);
    t.Method("OnMouseRelease", &CanArrowThrower::OnMouseRelease);
    t.Method("CancelAim", &CanArrowThrower::CancelAim);
    t.Method("ThrowInRandomArcDirection", &CanArrowThrower::ThrowInRandomArcDirection);
    t.Method("ResetRatioValue", &CanArrowThrower::ResetRatioValue);
  }
};

CANTOSS_TYPE(CanArrowThrower) { CanArrowThrower::Registration::Describe(t); }

}  // namespace cantoss
