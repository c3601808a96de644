/*
 * Runs one throw of the can from fling to rest. Fling marks the can thrown, starts the grace time
 * and pushes the body; Update counts the grace down, raises the drag while the can is slow and
 * freezes it at zero speed. The reset methods each restore one piece of state and leave the body's
 * kinematic flag to their caller.
 */
#include "match/can/Throwable.h"

#include "platform/engine/FieldCheck.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace cantoss {

physics3d::Rigidbody* Throwable::Body() const {
  // The lookup runs only while the reference is empty, so a body set by scene data is kept.
  if (!_body) _body = GetComponent<physics3d::Rigidbody>();
  return _body.get();
}

void Throwable::Start() { _globalInitialRotation = transform().rotation(); }

void Throwable::Fling(Vector3 force) {
  physics3d::Rigidbody* body = Body();
  if (body == nullptr) return;
  if (_isThrown && body->isKinematic) return;
  _isThrown = true;
  _moveTimer = graceTimer;
  body->AddForce(force, physics3d::ForceMode::VelocityChange);
}

void Throwable::RestartTimer() { _moveTimer = graceTimer; }

void Throwable::SetUnthrown() { _isThrown = false; }

void Throwable::SetInitialRotation() { transform().SetRotation(_globalInitialRotation); }

void Throwable::Update() {
  physics3d::Rigidbody* body = Body();
  if (!_isThrown || body == nullptr || body->isKinematic) return;
  const float dt = Time::deltaTime();
  if (_moveTimer > 0) {
    // The frame that uses up the grace goes straight on to the speed test: 0.01 s left less a 0.02
    // s frame gives -0.01.
    _moveTimer -= dt;
    if (_moveTimer > 0) return;
  }
  const Vector3 velocity = body->velocity();
  if (velocity.magnitude() >= minimumSpeedMagnitude.Value()) return;
  if (velocity.sqrMagnitude() > 0) {
    // Drag grows linearly for as long as the can creeps; the body then falls asleep, which
    // is what reads as a speed of exactly 0.
    body->drag += dragIncrementLinearIncreaseFactor * dt;
  } else {
    // Frozen before the event, so listeners find the body at rest, and the kinematic test above
    // stops a second raise next frame.
    body->isKinematic = true;
    onCanStop.Invoke();
  }
}

namespace {

// A can that never counts as stopped would roll its turn out for ever.
std::string CheckCanTuning(const Throwable& can) {
  // The lower bound must stay above 0: at a threshold of 0 even a still can would pass Update's
  // speed test and return before onCanStop.
  return check::First({check::Within("minimumSpeedMagnitude", can.minimumSpeedMagnitude.Value(), 1e-4, 1000),
                       check::Within("dragIncrementLinearIncreaseFactor", can.dragIncrementLinearIncreaseFactor, 0, 1e6),
                       check::Within("graceTimer", can.graceTimer, 0, 3600)});
}

}  // namespace

// Nested in the class so that it can name the private _body.
struct Throwable::Registration {
  static void Describe(TypeBuilder<Throwable>& t) {
    t.Base<Component>();
    t.Check(&CheckCanTuning);
    t.Field("Body", &Throwable::_body);
    t.Field("minimumSpeedMagnitude", &Throwable::minimumSpeedMagnitude);
    t.Field("dragIncrementLinearIncreaseFactor", &Throwable::dragIncrementLinearIncreaseFactor);
    t.Field("graceTimer", &Throwable::graceTimer);
    t.Field("onCanStop", &Throwable::onCanStop);
    t.Method("RestartTimer", &Throwable::RestartTimer);
    t.Method("SetUnthrown", &Throwable::SetUnthrown);
    t.Method("SetInitialRotation", &Throwable::SetInitialRotation);
  }
};

CANTOSS_TYPE(Throwable) { Throwable::Registration::Describe(t); }

}  // namespace cantoss
