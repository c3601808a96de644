#pragma once
// CanEntrySlower: the trigger at the entrance of a tape. When the can rolls in, its linear
// and angular drag both grow by dampPercent, so every tape crossed slows the rest of the
// throw a little more (a drag d takes d metres per second off the can's speed per metre
// travelled). The component clears its own enabled flag to say "passed" (its tape reads
// and restores it), but contacts reach disabled components too, so a can that comes back
// into the trigger is damped again. The launcher clears the drags before the next throw.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace cantoss {

class CanEntrySlower : public Component {
 public:
  // Drag (per second) added to both of the can's drags on each entry.
  float dampPercent = 0.35f;
  std::string targetTag = "Can";
  // Raised on each entry of the can, before it is damped (in the physics phase).
  Event<> onEntry;

 public:
  void OnTriggerEnter(physics3d::Collider& other) override;
};

}  // namespace cantoss
