#pragma once
// PrizeReviveSpot: the revive spot of prizes (one that fell off the table is put back at
// the spawn position with its velocity cleared). Scene data sets tagFilter to the prizes'
// tag; the base's default is the can's.
#include "match/can/BaseReviveSpot.h"
#include "match/prizes/Prize.h"

namespace cantoss {

class PrizeReviveSpot : public BaseReviveSpot<Prize> {
 public:
  // To the spawn position, then standing still.
  void ResetPosition(Prize& prize) override;

 protected:
  // Resets, invokes OnRevive, and resets once more.
  void Revive(Prize& prize) override;
};

}  // namespace cantoss
