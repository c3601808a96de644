#include "economy/currency/CurrencyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Registration.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/settings/Settings.h"
#include "services/pools/ObjectPooler.h"

namespace cantoss {

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

int32_t SaturateToInt32(int64_t v) { return static_cast<int32_t>(std::clamp(v, kInt32Min, kInt32Max)); }

// A float amount as a whole number, without the undefined conversion of NaN or of values
// past the integer range: NaN counts as 0, the rest is clamped well outside int32.
int64_t ToInt64(float v) {
  if (std::isnan(v)) return 0;
  constexpr float kLimit = 1.0e12f;
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

int32_t CurrencyController::CurrentMoney() const { return settings::Settings::GetInt(kMoneyKey, defaultCoins); }

void CurrencyController::SetCurrentMoney(int32_t value) { settings::Settings::SetInt(kMoneyKey, std::max(value, 0)); }

int32_t CurrencyController::TotalRevenue() const { return settings::Settings::GetInt(kTotalRevenueKey, 0); }

void CurrencyController::SetTotalRevenue(int32_t value) { settings::Settings::SetInt(kTotalRevenueKey, std::max(value, 0)); }

void CurrencyController::Add(int32_t cash, bool /*multiplier*/) {
  // The amount goes through a float as it always has: beyond 2^24 it is rounded to one.
  Credit(ToInt64(std::ceil(static_cast<float>(cash))));
}

void CurrencyController::Add(int32_t cash, float multiplier) {
  // std::max(1, NaN) is 1, so a NaN multiplier credits cash as it stands.
  Credit(ToInt64(std::ceil(std::max(1.0f, multiplier) * static_cast<float>(cash))));
}

void CurrencyController::Credit(int64_t a) {
  SetCurrentMoney(SaturateToInt32(a + CurrentMoney()));
  SetTotalRevenue(SaturateToInt32(a + TotalRevenue()));
  LastMatchMoney = SaturateToInt32(static_cast<int64_t>(LastMatchMoney) + a);
  TriggerCurrencyChangedEvent();
}

bool CurrencyController::Substract(int32_t cash) {
  const int32_t money = CurrentMoney();
  if (money < cash) return false;
  SetCurrentMoney(SaturateToInt32(static_cast<int64_t>(money) - cash));
  TriggerCurrencyChangedEvent();
  return true;
}

void CurrencyController::TriggerCurrencyChangedEvent() {
  if (!OnCurrencyChanged.empty()) OnCurrencyChanged.Invoke(CurrentMoney());
}

void CurrencyController::OnGameStarted() { LastMatchMoney = 0; }

int32_t CurrencyController::GetCoinsFromSize(float size) const {
  return SaturateToInt32(ToInt64(std::floor(size / 20.0f)));
}

int32_t CurrencyController::GetVisualCoinsQty(int32_t coinsAmount) const {
  // A coin worth nothing is a configuration error; it shows no coins instead of dividing
  // by zero.
  if (visualCoinValue == 0) return 0;
  const int64_t coins = static_cast<int64_t>(coinsAmount) / visualCoinValue;
  return SaturateToInt32(std::min<int64_t>(coins, maxVisualCoinsQty));
}

void CurrencyController::Burst(std::string_view poolName, const Vector3& position, int32_t count) {
  ObjectPooler* pooler = ObjectPooler::Instance();
  if (pooler == nullptr) return;
  GameObject* copy = pooler->GetPooledObject(poolName, position, true);
  if (copy == nullptr) return;  // no such pool (logged by the pooler), or all copies in use
  if (auto* system = copy->GetComponentInChildren<particles::ParticleSystem>()) system->Emit(count);
}

void CurrencyController::EmitCoins(const Vector3& position, int32_t coinsAmount) {
  Burst(kCoinsParticlesPool, position, GetVisualCoinsQty(coinsAmount));
  Add(coinsAmount, false);
}

void CurrencyController::EmitCoins(const Vector2& position, int32_t coinsAmount) {
  Burst(kCoinsParticlesUIPool, Vector3(position.x, position.y, 0.0f), GetVisualCoinsQty(coinsAmount));
  Add(coinsAmount, false);
}

void CurrencyController::EmitCoinsWithParticle(const Vector3& position, int32_t coinsAmount,
                                               std::string_view particleName) {
  Burst(particleName, position, coinsAmount);
}

CANTOSS_TYPE(CurrencyController) {
  t.Base<Component>();
  t.Field("OnCurrencyChanged", &CurrencyController::OnCurrencyChanged);
  t.Field("visualCoinValue", &CurrencyController::visualCoinValue);
  t.Field("maxVisualCoinsQty", &CurrencyController::maxVisualCoinsQty);
  t.Field("defaultCoins", &CurrencyController::defaultCoins);
  t.Method("Add", static_cast<void (CurrencyController::*)(int32_t)>(&CurrencyController::Add));
  t.Method("Substract", &CurrencyController::Substract);
  t.Method("TriggerCurrencyChangedEvent", &CurrencyController::TriggerCurrencyChangedEvent);
  t.Method("OnGameStarted", &CurrencyController::OnGameStarted);
}

}  // namespace cantoss
