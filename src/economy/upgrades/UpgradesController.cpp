#include "economy/upgrades/UpgradesController.h"

#include <cmath>
#include <limits>

#include "economy/upgrades/UpgradesManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"

namespace cantoss {

namespace {

// Toward zero, within int32; a value that is not a number writes 0 rather than the
// undefined conversion.
int32_t Truncate(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

void UpgradesController::OnEnable() {
  SetPropertiesValues();
  // Enabled again after a disable: it never stopped listening, so it does not add a
  // second listener (each would rewrite every value once more per event).
  if (_subscribed) return;
  if (UpgradesManager* manager = UpgradesManager::Instance()) {
    manager->OnUpgraded.AddListener(this, &UpgradesController::UpdatePropertyValues);
    _subscribed = true;
  }
}

void UpgradesController::OnDestroy() {
  if (!_subscribed) return;
  if (UpgradesManager* manager = UpgradesManager::Instance()) {
    manager->OnUpgraded.RemoveListener(this, &UpgradesController::UpdatePropertyValues);
  }
  _subscribed = false;
}

void UpgradesController::UpdatePropertyValues(std::string, float, int32_t) { SetPropertiesValues(); }

void UpgradesController::SetPropertiesValues() {
  const UpgradesManager* manager = UpgradesManager::Instance();
  for (const auto& entry : driveableProperty.fields) {
    if (entry.upgradeKeyName.empty() || !entry.target || entry.fieldPath.empty()) continue;
    const float v = manager != nullptr ? manager->GetUpgradeValue(entry.upgradeKeyName) : 0.0f;
    MemberValue value;
    if (entry.IsInteger) {
      value.value = Truncate(v);
    } else {
      value.value = v;
    }
    std::string error;
    entry.SetValue(value, error);
    if (!error.empty()) {
      Debug::LogError(error);
      return;
    }
  }
}

CANTOSS_TYPE(UpgradesController) { t.Field("driveableProperty", &UpgradesController::driveableProperty); }

}  // namespace cantoss
