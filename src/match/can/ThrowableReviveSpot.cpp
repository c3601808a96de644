/*
 * Returns the can to its state before a throw, either at once through ResetPosition or after a
 * random wait that ends in Revive.
 */
#include "match/can/ThrowableReviveSpot.h"

#include "platform/engine/Registration.h"
#include "platform/physics3d/Rigidbody.h"

namespace cantoss {

void ThrowableReviveSpot::ResetPosition(Throwable& can) {
  BaseReviveSpot<Throwable>::ResetPosition(can);
  can.SetInitialRotation();
  if (physics3d::Rigidbody* body = can.Body()) body->isKinematic = true;
  // Fling refuses a kinematic body while the can still counts as thrown, so this must be cleared
  // before the next throw.
  can.SetUnthrown();
  can.RestartTimer();
}

Routine ThrowableReviveSpot::WaitAndReviveWaitRoutine(Ref<Throwable> can) {
  co_await WaitForSeconds(Random::Range(reviveWaitTimeRange.x, reviveWaitTimeRange.y));
  Throwable* alive = can.get();
  if (alive != nullptr && alive->IsThrown()) Revive(*alive);
}

void ThrowableReviveSpot::Revive(Throwable& can) {
  BaseReviveSpot<Throwable>::Revive(can);
  ResetPosition(can);
}

CANTOSS_TYPE(ThrowableReviveSpot) {
  ThrowableReviveSpot::DescribeFields(t);
}

}  // namespace cantoss
