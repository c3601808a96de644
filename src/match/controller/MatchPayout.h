#pragma once
// MatchPayout: the end of a won match pays the player's match wealth into the balance, with
// a coin burst rising from where the player's winnings lie. The end-of-match action list
// calls PayPlayerWealth by name once the result shows; wiring passes no live values, so the
// wealth is read here from the match controller at that moment.
#include <cstdint>

#include "match/can/FloatReference.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace cantoss {

class CurrencyController;

class MatchPayout : public Component {
 public:
  // Empty: the scene's CurrencyController.
  Ref<CurrencyController> currency;
  // Where the coins rise (world); empty: the balance is credited without a burst.
  Ref<Transform> coinsOrigin;
  // The match wealth is paid times this (the winnings upgrade drives it through a shared
  // asset), rounded to the nearest dollar; one that is not a positive number pays the
  // wealth as it is.
  FloatReference winningsMultiplier{1.0f};

  // Credits the player's match wealth (nothing when there is none) and plays the burst.
  // Returns the amount credited.
  int32_t PayPlayerWealth();
  // What PayPlayerWealth would credit now (the result screen shows it before paying).
  int32_t PlayerWinnings() const;

  struct Registration;
};

}  // namespace cantoss
