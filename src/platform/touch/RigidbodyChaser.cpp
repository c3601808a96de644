/*
 * Steers the object while a single chase flag is up. SetDestination raises it and may be called
 * again mid-chase to shift the goal; StopChasing, or disabling the component, lowers it. Arriving
 * does not end the chase.
 */
#include "platform/touch/RigidbodyChaser.h"

#include <cmath>

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics3d/Rigidbody.h"

namespace cantoss::touch {

void RigidbodyChaser::SetDestination(Vector3 worldPosition) {
  _destination = worldPosition;
  _chasing = true;
}

void RigidbodyChaser::StopChasing() {
  // Without this, stopping or disabling an idle chaser would wipe out a velocity the body got from
  // elsewhere.
  if (!_chasing) return;
  _chasing = false;
  if (keepVelocityOnStop) return;
  auto* body = GetComponent<physics3d::Rigidbody>();
  if (body != nullptr && !body->isKinematic) body->SetVelocity(Vector3::zero());
}

void RigidbodyChaser::FixedUpdate() {
  if (!_chasing) return;
  const float dt = Time::fixedDeltaTime();
  // The step length divides the share below, so zero must not get through.
  if (!(dt > 0)) return;
  const float share = damping < 0 ? 1.0f : 1.0f - std::exp(-damping * dt);
  const Vector3 gap = _destination - transform().position();
  auto* body = GetComponent<physics3d::Rigidbody>();
  if (body == nullptr || !body->enabled()) {
    transform().SetPosition(transform().position() + gap * share);
  } else if (body->isKinematic) {
    body->MovePosition(transform().position() + gap * share);
  } else {
    // A gap of 2 units with share 1 and a 0.02 s step gives a speed of 100, which covers the 2
    // units in one step.
    body->SetVelocity(gap * (share / dt));
  }
}

void RigidbodyChaser::OnDisable() { StopChasing(); }

CANTOSS_TYPE(RigidbodyChaser) {
  t.Base<Component>();
  t.FullName("cantoss.touch.RigidbodyChaser");
  t.Field("damping", &RigidbodyChaser::damping);
  t.Field("keepVelocityOnStop", &RigidbodyChaser::keepVelocityOnStop);
  t.Method("StopChasing", &RigidbodyChaser::StopChasing);
}

}  // namespace cantoss::touch
