/*
 * Slows a tagged Throwable that enters the trigger by raising the drag of its body, and requests a
 * light haptic tap. Objects without the tag or the component leave it unchanged and still enabled.
 */
#include "match/can/CanEntrySlower.h"

#include "match/can/Throwable.h"
#include "platform/engine/Registration.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"

namespace cantoss {

void CanEntrySlower::OnTriggerEnter(physics3d::Collider& other) {
  if (!other.CompareTag(targetTag)) return;
  Throwable* can = other.GetComponent<Throwable>();
  if (can == nullptr) return;
  // Switched off before onEntry is invoked, so its listeners find this component already disabled.
  SetEnabled(false);
  onEntry.Invoke();
  if (physics3d::Rigidbody* body = can->Body()) {
    // Added to the present drag, not scaled by it: a drag of 0.5 with a dampPercent of 2 becomes
    // 2.5.
    body->drag += dampPercent;
    body->angularDrag += dampPercent;
  }
  haptics::Haptics::Current().Request(haptics::HapticTypes::LightImpact);
}

CANTOSS_TYPE(CanEntrySlower) {
  t.Base<Component>();
  t.Field("dampPercent", &CanEntrySlower::dampPercent);
  t.Field("targetTag", &CanEntrySlower::targetTag);
  t.Field("onEntry", &CanEntrySlower::onEntry);
}

}  // namespace cantoss
