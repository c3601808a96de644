#include "economy/currency/CurrencyChangeController.h"

#include "economy/currency/CurrencyController.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/script/LocalizedString.h"
#include "services/DebugLog.h"
#include "ui/format/StringExtensions.h"

namespace cantoss {

// The amount's place in the text is the language's ("format.money", {0} the number).
std::string CurrencyChangeController::MoneyString(int32_t money) {
  const std::optional<std::string> format = script::LocalizedString::Lookup("format.money");
  if (!format) return "$" + StringExtensions::FormatNumberOver10K(money);
  return FormatComposite(*format, {StringExtensions::FormatNumberOver10K(money)});
}

void CurrencyChangeController::OnValidate() {
  if (_moneyText) return;
  if (auto* label = gameObject().GetComponent<ui::TextLabel>()) {
    _moneyText = Ref<ui::TextLabel>(label);
  } else {
    Debug::LogError("Error: Missing Thing");
  }
}

// Scene data is not validated by an editor here, so the label is completed when created.
void CurrencyChangeController::Awake() {
  if (!_moneyText) OnValidate();
}

void CurrencyChangeController::OnEnable() {
  if (CurrencyController::Instance() != nullptr) {
    AddListener();
    return;
  }
  if (shouldListenerRetryAddingLater) _retry = StartCoroutine(TryAddListenerEveryFewSeconds());
}

Routine CurrencyChangeController::TryAddListenerEveryFewSeconds() {
  for (int32_t i = 0; i < maxTryCount; ++i) {
    co_await WaitForSeconds(kRetrySeconds);
    if (CurrencyController::Instance() != nullptr) {
      AddListener();
      if (_isListening) break;
    }
  }
  _retry = {};
}

void CurrencyChangeController::OnDisable() {
  // Routines outlive a disabled component; a retry that subscribed after this point would
  // leave a disabled label listening, with no OnDisable left to take it off.
  if (_retry) {
    StopCoroutine(_retry);
    _retry = {};
  }
  CurrencyController* controller = CurrencyController::Instance();
  if (controller != nullptr && _isListening) {
    controller->OnCurrencyChanged.RemoveListener(this, &CurrencyChangeController::OnCurrencyChanged);
  }
}

void CurrencyChangeController::AddListener() {
  CurrencyController* controller = CurrencyController::Instance();
  if (controller == nullptr) return;
  // Subscribing twice would show each change twice and fire onCurrencyDelta twice.
  controller->OnCurrencyChanged.RemoveListener(this, &CurrencyChangeController::OnCurrencyChanged);
  controller->OnCurrencyChanged.AddListener(this, &CurrencyChangeController::OnCurrencyChanged);
  _isListening = true;
  SetMoneyString();
}

void CurrencyChangeController::SetMoneyString() {
  const CurrencyController* controller = CurrencyController::Instance();
  if (controller == nullptr) return;
  if (ui::TextLabel* label = _moneyText.get()) label->SetText(MoneyString(controller->CurrentMoney()));
}

void CurrencyChangeController::OnCurrencyChanged(int32_t currentMoney) {
  if (ui::TextLabel* label = _moneyText.get()) label->SetText(MoneyString(currentMoney));
  if (!onCurrencyDelta.empty()) onCurrencyDelta.Invoke();
}

CANTOSS_TYPE(CurrencyChangeController) {
  t.Base<Component>();
  t.Field("_moneyText", &CurrencyChangeController::_moneyText);
  t.Field("shouldListenerRetryAddingLater", &CurrencyChangeController::shouldListenerRetryAddingLater);
  t.Field("maxTryCount", &CurrencyChangeController::maxTryCount);
  t.Field("onCurrencyDelta", &CurrencyChangeController::onCurrencyDelta);
  t.Method("AddListener", &CurrencyChangeController::AddListener);
  t.Method("SetMoneyString", &CurrencyChangeController::SetMoneyString);
  t.Method("OnCurrencyChanged", &CurrencyChangeController::OnCurrencyChanged);
}

}  // namespace cantoss
