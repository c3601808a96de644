#pragma once
// A money label: writes "$" and the balance (FormatNumberOver10K: "$1000", "$16K") into a
// text label whenever the scene's currency controller reports a change, and once when it
// subscribes. A label enabled before the controller exists tries again every 0.5 seconds,
// maxTryCount times (2 seconds by default); after that it keeps its designed text until it
// is disabled and enabled again.
//
//   {"type": "CurrencyChangeController", "_moneyText": "@balance"}
//
// With no _moneyText the label on the component's own object is taken when it is created.
#include <cstdint>
#include <string>

#include "platform/engine/Event.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

class CurrencyChangeController : public Component {
 public:
  // Seconds between two subscription attempts.
  static constexpr float kRetrySeconds = 0.5f;

  Ref<ui::TextLabel> _moneyText;
  bool shouldListenerRetryAddingLater = true;
  int32_t maxTryCount = 4;
  // Fired after each balance change this label displayed.
  Event<> onCurrencyDelta;
  // Set once the label has subscribed to the controller's OnCurrencyChanged.
  bool _isListening = false;

  // "$" + FormatNumberOver10K(money).
  static std::string MoneyString(int32_t money);

  // Subscribes to the controller (which must exist) and shows the balance.
  void AddListener();
  // Writes the current balance into the label.
  void SetMoneyString();
  // The controller's change event: shows currentMoney, then fires onCurrencyDelta.
  void OnCurrencyChanged(int32_t currentMoney);
  // Fills an empty _moneyText from the own object, or logs "Error: Missing Thing".
  void OnValidate();

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine TryAddListenerEveryFewSeconds();
  RoutineHandle _retry{};  // the running retry routine, if any
};

}  // namespace cantoss
