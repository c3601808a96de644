/*
 * Reads the watched can's body each frame and turns its squared speed into text. ProvideThrowable
 * and ClearThrowable switch that polling on and off through a flag kept beside the reference.
 * FormatDefault holds no state: it takes the digits from the standard library and lays them out
 * again as fixed-point or exponent text.
 */
#include "match/hud/SpeedMagnitudeDisplay.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "match/can/Throwable.h"
#include "platform/engine/Registration.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {

// A null can still sets the flag; Update then finds no body and leaves the text alone.
void SpeedMagnitudeDisplay::ProvideThrowable(Throwable* throwable) {
  _throwable = Ref<Throwable>(throwable);
  _isPopulated = true;
}

void SpeedMagnitudeDisplay::ClearThrowable() {
  _isPopulated = false;
  _throwable.reset();
}

void SpeedMagnitudeDisplay::Update() {
  if (!_isPopulated) return;
  // A can destroyed while watched, or one without a body, leaves the text as it was.
  const Throwable* can = _throwable.get();
  const physics3d::Rigidbody* body = can != nullptr ? can->Body() : nullptr;
  ui::TextLabel* label = speedText.get();
  if (body == nullptr || label == nullptr) return;
  label->SetText(FormatDefault(body->velocity().sqrMagnitude()));
}

std::string SpeedMagnitudeDisplay::FormatDefault(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero needs signbit, because the value < 0 test further down is false for it.
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";

  // Shortest round-trip digits and the decimal exponent, from "d.ddde+XX".
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  std::string digits;
  // For 12.5 the text is "1.25e+01": this keeps "125", and the exponent is 1. The minus sign is
  // dropped here and put back below.
  for (char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  const int digitCount = static_cast<int>(digits.size());

  std::string out = value < 0 ? "-" : "";
  const int maxIntegerDigits = digitCount > 9 ? digitCount : 9;
  // 100000000 has exponent 8, needs nine digits and stays fixed-point; 1e9 needs ten and becomes
  // "1E+09". At the low end 0.0001 has exponent -4 and stays fixed-point.
  if (exponent + 1 > maxIntegerDigits || exponent < -4) {
    out += digits[0];
    if (digitCount > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
  }
  if (exponent >= 0) {
    const int integerDigits = exponent + 1;
    // Pads with zeros when the digits run out: "12" with exponent 3 gives "1200".
    for (int i = 0; i < integerDigits; ++i) out += i < digitCount ? digits[static_cast<size_t>(i)] : '0';
    if (digitCount > integerDigits) out += "." + digits.substr(static_cast<size_t>(integerDigits));
  } else {
    // For 0.05 the digit is "5" and the exponent -2, so one zero goes in between.
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

CANTOSS_TYPE(SpeedMagnitudeDisplay) {
  t.Base<Component>();
  t.Field("speedText", &SpeedMagnitudeDisplay::speedText);
  t.Method("ProvideThrowable", &SpeedMagnitudeDisplay::ProvideThrowable);
  t.Method("ClearThrowable", &SpeedMagnitudeDisplay::ClearThrowable);
}

}  // namespace cantoss
