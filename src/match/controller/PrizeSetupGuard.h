#pragma once
// PrizeSetupGuard: makes sure setup can always be finished. While the player places prizes
// (the prize selector is switched on and setup has not concluded), it watches every free
// prize, one that is neither in a slot nor held:
//   - a prize at rest that the prize selector cannot pick where it shows on screen (hidden
//     behind something, off screen, fallen somewhere the revive volume does not catch) for
//     unpickableSeconds is put back in the box (PrizeManager::PutBack);
//   - a prize put back maxPutBacks times that is still out of reach counts as lost;
//   - when no usable free prize is left while slots are still open (too few prizes, all of
//     them lost, or fewer tapes than the level's slot count), setup ends with what is
//     placed (CanThrowGameManager::ConcludeRewardsSetup).
// Nothing is judged while a prize is held or the camera blends: what the finger can reach
// is then still changing.
//
// Timing: Update, on scaled game time. It costs a few ray casts per free prize a frame,
// during setup only.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace cantoss {

class Prize;
namespace camera {
class CameraBrain;
}

class PrizeSetupGuard : public Component {
 public:
  // Seconds a resting prize stays out of the finger's reach before it is put back.
  float unpickableSeconds = 1.0f;
  // Metres per second under which a prize counts as resting (a falling or rolling prize
  // is not judged yet).
  float restSpeed = 0.1f;
  // Put-backs of one prize before it counts as lost.
  int32_t maxPutBacks = 3;

  // Whether the prize selector would pick this prize (or another free prize lying over it)
  // with a finger on the prize's screen position.
  bool IsPickable(const Prize& prize) const;
  int32_t putBackCount() const { return _putBacks; }

 public:
  void Update() override;

 private:
  struct Watch {
    Ref<Prize> prize;
    float outOfReach = 0;  // seconds, continuous
    int32_t putBacks = 0;
  };
  Watch& WatchOf(Prize& prize);
  bool IsLost(const Watch& w) const;

  std::vector<Watch> _watches;
  std::vector<Ref<Prize>> _scratch;
  Ref<camera::CameraBrain> _brain;
  bool _lookedForBrain = false;
  int32_t _putBacks = 0;
};

}  // namespace cantoss
