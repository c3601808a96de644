#pragma once
// Keeps designer-named members (a tuning asset's "Value", a component's setting) at the
// current values of their upgrades: all of them written when it is enabled and again after
// every upgrade event, whatever upgrade it was. It listens from its first enable until it
// is destroyed, so a value stays current while the object is switched off.
#include <cstdint>
#include <string>

#include "economy/upgrades/DriveableUpgradeProperty.h"
#include "platform/engine/Component.h"

namespace cantoss {

class UpgradesController : public Component {
 public:
  DriveableUpgradeProperty driveableProperty;

  // Writes every entry in order; the first entry whose path fails stops the walk (logged).
  void SetPropertiesValues();
  void UpdatePropertyValues(std::string key, float amount, int32_t level);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool _subscribed = false;
};

}  // namespace cantoss
