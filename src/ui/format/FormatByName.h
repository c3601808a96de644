#pragma once
// The formatting operations of StringExtensions by name, with the amount given as text:
// for cantoss-tool and for anything else that gets both from outside. The text is read
// strictly (the whole of it must be one number of the operation's type and range) and
// never through the process locale.
#include <span>
#include <string>
#include <string_view>

namespace cantoss {

// "FormatNumber", "FormatNumberFloat" (the float overload of FormatNumber),
// "FormatNumberOver10K", "FormatNumberNoDecimals", "FormatNumberOverTenMillion".
std::span<const std::string_view> FormatOperationNames();
bool IsFormatOperation(std::string_view operation);

// What the operation accepts, for usage and error texts ("a whole number from ... to ...").
std::string_view FormatOperationInput(std::string_view operation);

struct FormatByNameResult {
  bool ok = false;
  std::string text;   // the formatted amount when ok (may be empty: 0 for OverTenMillion)
  std::string error;  // what is wrong with the input otherwise
};

// Unknown operations and values that are not a number of the operation's type and range
// fail with a message naming both.
FormatByNameResult FormatByName(std::string_view operation, std::string_view value);

}  // namespace cantoss
