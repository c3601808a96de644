#pragma once
// SpeedMagnitudeDisplay: a debugging read-out of the can's speed in the gameplay window.
// While it watches a can it writes, each frame (Update), the squared magnitude of the can
// body's velocity (square metres per square second, not its root) as a float in the default
// text form: shortest round-trip digits, fixed-point unless the number would need more than
// nine integer digits or lies below 0.0001 ("12.5", "0", "1E-05", "1E+10").
// Nothing in the game hands it a can; ProvideThrowable and ClearThrowable are for wiring.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace cantoss {

class Throwable;
}  // namespace cantoss

namespace cantoss::ui {
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class SpeedMagnitudeDisplay : public Component {
 public:
  Ref<ui::TextLabel> speedText;

  // Watches this can from the next frame on.
  void ProvideThrowable(Throwable* throwable);
  // Stops watching; the text keeps its last value.
  void ClearThrowable();

  // The default text form of a float described above.
  static std::string FormatDefault(float value);

 public:
  void Update() override;

 private:
  Ref<Throwable> _throwable;
  bool _isPopulated = false;
};

}  // namespace cantoss
