#include "match/controller/MatchPayout.h"

#include <algorithm>

#include "economy/currency/CurrencyController.h"
#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"

namespace cantoss {

int32_t MatchPayout::PlayerWinnings() const {
  const CanThrowGameManager* match = CanThrowGameManager::Instance();
  // Wealth is a wrapping counter; a negative figure is no winnings, not a debt.
  return match != nullptr ? std::max(match->playerWealth(), 0) : 0;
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
    t.Method("PayPlayerWealth", &MatchPayout::PayPlayerWealth);
  }
};

CANTOSS_TYPE(MatchPayout) { MatchPayout::Registration::Describe(t); }

}  // namespace cantoss
