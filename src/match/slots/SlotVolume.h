#pragma once
// SlotVolume: the trigger of a tape inside which a resting can wins the tape's prize.
// While the can is inside, the volume listens to its onCanStop; if the can comes to rest
// there, the volume switches itself off for the rest of the match (it pays out once) and
// raises onShouldDeliver. A can that only rolls through delivers nothing.
//
//   outside -> (can enters) inside, listening -> (can leaves) outside
//                                             -> (can rests) delivered, disabled for good
//
// The can enters and leaves in the physics phase; it comes to rest in the Update phase.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace cantoss {

class Throwable;

class SlotVolume : public Component {
 public:
  // Tag of the can.
  std::string targetTag = "Can";
  // Raised when the can has come to rest inside (once per match).
  Event<> onShouldDeliver;
  // Raised when the can enters, before the volume counts it as inside.
  Event<> onEnterCan;

  // Stops listening for the can's stop, if the can is counted as inside.
  void RemovePreviousCanStopListener();

  bool isCanWithin() const { return _isCanWithin; }
  Throwable* currentThrowable() const;

  struct Registration;

 public:
  void OnTriggerEnter(physics3d::Collider& other) override;
  void OnTriggerExit(physics3d::Collider& other) override;

 private:
  void OnCanStop();

  bool _isCanWithin = false;
  Ref<Throwable> _currentThrowable;
};

}  // namespace cantoss
