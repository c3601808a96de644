#pragma once
// ThrowableReviveSpot: the revive spot of the can. Besides moving the can to its start
// point, a reset turns it back to its first rotation, freezes it, marks it not thrown and
// restarts its grace timer; the match controller also calls ResetPosition after every
// stop, and OnRevive is where it hears that a can fell off the table.
//
// A delayed revive whose can has meanwhile been reset (it came to rest and the controller
// put it back first) does nothing. Revive is public here: the match controller ends a throw
// that will not end by itself (the retry button, a can that never comes to rest) the way a
// fall off the table ends it.
#include "match/can/BaseReviveSpot.h"
#include "match/can/Throwable.h"

namespace cantoss {

class ThrowableReviveSpot : public BaseReviveSpot<Throwable> {
 public:
  void ResetPosition(Throwable& can) override;
  // Resets the can, invokes OnRevive (the controller ends the turn there), then resets the
  // can once more, so whatever a listener did to it, it leaves here at its start point.
  void Revive(Throwable& can) override;

 protected:
  Routine WaitAndReviveWaitRoutine(Ref<Throwable> can) override;
};

}  // namespace cantoss
