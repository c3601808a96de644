/*
 * Turns the player's match wealth into an amount of money and credits it to the currency
 * controller. PlayerWinnings computes the figure without side effects, and PayPlayerWealth credits
 * that same figure, so an amount shown beforehand matches the payment as long as wealth and
 * multiplier stay put. No record of a payment is kept, so each call pays again.
 */
#include "match/controller/MatchPayout.h"

#include <algorithm>
#include <cmath>

#include "economy/currency/CurrencyController.h"
#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss {

int32_t MatchPayout::PlayerWinnings() const {
  const CanThrowGameManager* match = CanThrowGameManager::Instance();
  // Wealth is a wrapping counter; a negative figure is no winnings, not a debt.
  const int32_t wealth = match != nullptr ? std::max(match->playerWealth(), 0) : 0;
  const float m = winningsMultiplier.Value();
  if (!std::isfinite(m) || m <= 0.0f || m == 1.0f) return wealth;
  // Exact halves go to the even neighbour in the default rounding mode: 15 at 1.5 is 22.5 and pays
  // 22. The limit is tested on the double, because converting an out-of-range value to int32_t is
  // undefined.
  const double paid = std::nearbyint(static_cast<double>(wealth) * m);
  return paid >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(paid);
}

int32_t MatchPayout::PayPlayerWealth() {
  CanThrowGameManager* match = CanThrowGameManager::Instance();
  CurrencyController* bank = currency ? currency.get() : CurrencyController::Instance();
  if (match == nullptr || bank == nullptr) {
    Debug::LogError("MatchPayout: the scene needs a CanThrowGameManager and a CurrencyController");
    return 0;
  }
  const int32_t wealth = PlayerWinnings();
  if (wealth == 0) return 0;
  if (coinsOrigin) {
    bank->EmitCoins(coinsOrigin->position(), wealth);
  } else {
    bank->Add(wealth);
  }
  return wealth;
}

struct MatchPayout::Registration {
  static void Describe(TypeBuilder<MatchPayout>& t) {
    t.Base<Component>();
    t.Field("currency", &MatchPayout::currency);
    t.Field("coinsOrigin", &MatchPayout::coinsOrigin);
    t.Field("winningsMultiplier", &MatchPayout::winningsMultiplier);
    t.Member("winningsMultiplier", &MatchPayout::winningsMultiplier);
    t.Method("PayPlayerWealth", &MatchPayout::PayPlayerWealth);
  }
};

CANTOSS_TYPE(MatchPayout) { MatchPayout::Registration::Describe(t); }

}  // namespace cantoss
