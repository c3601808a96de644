#pragma once
// The nine kinds of haptic feedback the game asks for. The numbers are stable: authored
// data (the haptic action of the visual scripting package, for one) stores them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace cantoss::haptics {

enum class HapticTypes : int32_t {
  Warning = 0,
  Failure = 1,
  Success = 2,
  LightImpact = 3,
  MediumImpact = 4,
  HeavyImpact = 5,
  Default = 6,
  Vibrate = 7,  // a plain vibration
  Selection = 8,
};

inline constexpr int kHapticTypeCount = 9;

// "LightImpact" and so on: the member's name, as logs and authored data write it.
std::string_view HapticTypeName(HapticTypes type);
// The member of that name, or nothing.
std::optional<HapticTypes> ParseHapticType(std::string_view name);

}  // namespace cantoss::haptics
