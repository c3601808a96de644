/*
 * Puts a fallen prize back through the base spot's steps, then zeroes its linear velocity so the
 * speed of the fall is not kept.
 */
#include "match/prizes/PrizeReviveSpot.h"

#include "platform/engine/Registration.h"
#include "platform/physics3d/Rigidbody.h"

namespace cantoss {

void PrizeReviveSpot::Revive(Prize& prize) {
  BaseReviveSpot<Prize>::Revive(prize);
  ResetPosition(prize);
}

void PrizeReviveSpot::ResetPosition(Prize& prize) {
  BaseReviveSpot<Prize>::ResetPosition(prize);
  if (physics3d::Rigidbody* body = prize.rigidBody.get()) body->SetVelocity(Vector3::zero());
}

CANTOSS_TYPE(PrizeReviveSpot) { PrizeReviveSpot::DescribeFields(t); }

}  // namespace cantoss
