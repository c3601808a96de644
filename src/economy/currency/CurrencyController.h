#pragma once
// The game's one currency, shown as dollars: the player's balance ("Money") and the money
// ever credited ("TotalRevenue"), both integer entries of the stored settings and nowhere
// else. Every read goes to the store, so a value written by anyone is seen at once; every
// write is saved before it returns. Purchases, the salary, the free-coins offer and the
// scripted currency actions all go through the scene's controller (Instance(), nullptr in a
// scene without one).
//
// Scene wiring and ActionCallMethod reach these methods by name:
//   "Add" (int: credits that amount), "Substract" (int), "TriggerCurrencyChangedEvent",
//   "OnGameStarted".
//
// Amounts are 32-bit. A sum past the int32 range stops at 2147483647 (or -2147483648 for
// LastMatchMoney) rather than wrapping round, and stored values never go below 0.
// Main thread only.
#include <cstdint>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/math/Math.h"
#include "services/LazySingleton.h"

namespace cantoss {

class CurrencyController : public LazySingleton<CurrencyController> {
 public:
  static constexpr std::string_view kMoneyKey = "Money";
  static constexpr std::string_view kTotalRevenueKey = "TotalRevenue";
  static constexpr std::string_view kCoinsParticlesPool = "CoinsParticles";
  static constexpr std::string_view kCoinsParticlesUIPool = "CoinsParticlesUI";

  // Raised after every change made by Add or Substract, with the new balance.
  Event<int32_t> OnCurrencyChanged;
  // Money one flying coin particle stands for.
  int32_t visualCoinValue = 100;
  // Most coin particles one payout emits.
  int32_t maxVisualCoinsQty = 15;
  // The balance of a player who has never stored one.
  int32_t defaultCoins = 1000;
  // Money credited through Add since OnGameStarted was last called; not stored.
  int32_t LastMatchMoney = 0;

  // The balance; a write stores max(value, 0) and raises no event.
  int32_t CurrentMoney() const;
  void SetCurrentMoney(int32_t value);
  // Money ever credited through Add (purchases do not lower it); stored as max(value, 0).
  int32_t TotalRevenue() const;
  void SetTotalRevenue(int32_t value);

  // Credits cash (negative amounts debit, down to a balance of 0) to the balance, the
  // lifetime revenue and LastMatchMoney, then raises OnCurrencyChanged. The bool is ignored.
  void Add(int32_t cash, bool multiplier);
  // Add(cash, false): the form scene wiring calls, with the amount as its one argument.
  void Add(int32_t cash) { Add(cash, false); }
  // Credits ceil(max(1, multiplier) * cash) in single precision: a multiplier below 1 (or
  // NaN) credits exactly cash. Add(3, 1.1f) credits 4.
  void Add(int32_t cash, float multiplier);
  // Debits cash when the balance covers it and raises OnCurrencyChanged; otherwise changes
  // nothing, raises nothing and returns false. Revenue and LastMatchMoney stay as they are.
  bool Substract(int32_t cash);
  // Raises OnCurrencyChanged with the balance read afresh, when anyone listens.
  void TriggerCurrencyChangedEvent();
  // Starts a new LastMatchMoney count (scene wiring calls it).
  void OnGameStarted();

  // floor(size / 20).
  int32_t GetCoinsFromSize(float size) const;
  // Coin particles shown for a payout: min(coinsAmount / visualCoinValue, maxVisualCoinsQty).
  int32_t GetVisualCoinsQty(int32_t coinsAmount) const;

  // A coin burst from the pool "CoinsParticles" at a world position, then Add(coinsAmount).
  void EmitCoins(const Vector3& position, int32_t coinsAmount);
  // A coin burst from the pool "CoinsParticlesUI" at a canvas position (z 0), then Add.
  void EmitCoins(const Vector2& position, int32_t coinsAmount);
  // Exactly coinsAmount particles from the named pool's effect; credits nothing.
  void EmitCoinsWithParticle(const Vector3& position, int32_t coinsAmount, std::string_view particleName);

 private:
  // Adds a (already scaled) to the three sums and raises the change event.
  void Credit(int64_t a);
  // Takes a copy from the named pool at position and emits count particles from it. The
  // money never depends on it: a missing pooler or pool only loses the picture.
  static void Burst(std::string_view poolName, const Vector3& position, int32_t count);
};

}  // namespace cantoss
