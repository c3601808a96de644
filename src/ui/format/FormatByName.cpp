/*
 * Turns a value given as text into display text, with the formatter chosen by name. FormatByName
 * finds the name in a fixed table, whose row says how the text is parsed and, for whole numbers,
 * which function formats the result. A value that does not parse in full, or does not fit, yields
 * an error sentence in place of text. Nothing here changes between calls, so they may come in any
 * order.
 */
#include "ui/format/FormatByName.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "ui/format/StringExtensions.h"

namespace cantoss {

namespace {

// Decides both how a value is parsed and which range the error text quotes.
enum class InputKind { Int64, Int64OrUInt64, Float };

struct Operation {
  std::string_view name;
  InputKind input;
  std::string (*formatInt)(int64_t);
};

// FormatNumber is also called here with uint64_t and float; this wrapper pins the signed form to
// the pointer type the table holds.
std::string FormatNumberInt64(int64_t n) { return StringExtensions::FormatNumber(n); }

constexpr Operation kOperations[] = {
    {"FormatNumber", InputKind::Int64OrUInt64, FormatNumberInt64},
    {"FormatNumberFloat", InputKind::Float, nullptr},
    {"FormatNumberOver10K", InputKind::Int64, StringExtensions::FormatNumberOver10K},
    {"FormatNumberNoDecimals", InputKind::Int64, StringExtensions::FormatNumberNoDecimals},
    {"FormatNumberOverTenMillion", InputKind::Int64, StringExtensions::FormatNumberOverTenMillion},
};

// Listed by hand from the table: a sixth operation added only above would be found by name but
// missing from FormatOperationNames and the error text.
constexpr std::string_view kNames[] = {kOperations[0].name, kOperations[1].name, kOperations[2].name,
                                       kOperations[3].name, kOperations[4].name};

const Operation* Find(std::string_view name) {
  for (const Operation& op : kOperations) {
    if (op.name == name) {
      return &op;
    }
  }
  return nullptr;
}

std::string_view InputText(InputKind kind) {
  switch (kind) {
    case InputKind::Int64:
      return "a whole number from -9223372036854775808 to 9223372036854775807";
    case InputKind::Int64OrUInt64:
      return "a whole number from -9223372036854775808 to 18446744073709551615";
    case InputKind::Float:
      return "a finite decimal number within the float range, such as 1234.5 or -2.5e6";
  }
  return {};
}

// The value as the user gave it, cut short and with control bytes shown as '?', so a
// message stays one readable line whatever came in.
std::string Quote(std::string_view value) {
  constexpr size_t kShown = 40;
  std::string shown = "'";
  for (char c : value.substr(0, kShown)) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and non-ASCII
    // text would turn into question marks.
    shown.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
  }
  // A 40-byte value is shown whole; a 41-byte one loses its last byte and ends in dots.
  shown += value.size() > kShown ? "...'" : "'";
  return shown;
}

FormatByNameResult Fail(const Operation& op, std::string_view value, std::string_view what) {
  FormatByNameResult result;
  if (value.empty()) {
    result.error = "the value is empty";
  } else {
    result.error = Quote(value);
    result.error += ' ';
    result.error += what;
  }
  result.error += "; ";
  result.error += op.name;
  result.error += " takes ";
  result.error += InputText(op.input);
  return result;
}

FormatByNameResult Done(std::string text) {
  FormatByNameResult result;
  result.ok = true;
  result.text = std::move(text);
  return result;
}

// The whole text must be the number: from_chars takes no sign but '-', no spaces, no
// separators, and stops at the first character it cannot use.
template <class T>
std::errc ParseWhole(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  std::from_chars_result parsed;
  if constexpr (std::is_floating_point_v<T>) {
    parsed = std::from_chars(text.data(), end, value, std::chars_format::general);
  } else {
    parsed = std::from_chars(text.data(), end, value);
  }
  // "12abc" parses as 12 and stops at the 'a', so success alone is not enough. value already holds
  // 12 by then; callers must check the returned code first.
  if (parsed.ec == std::errc() && parsed.ptr != end) {
    return std::errc::invalid_argument;
  }
  return parsed.ec;
}

FormatByNameResult FormatInteger(const Operation& op, std::string_view value) {
  int64_t n = 0;
  const std::errc ec = ParseWhole(value, n);
  if (ec == std::errc()) {
    return Done(op.formatInt(n));
  }
  // 9223372036854775808 is one past the signed maximum, so the first parse overflows and the
  // unsigned one takes it. A negative number has no unsigned reading and goes straight to the
  // range error.
  if (ec == std::errc::result_out_of_range && op.input == InputKind::Int64OrUInt64 &&
      !value.starts_with('-')) {
    uint64_t u = 0;
    if (ParseWhole(value, u) == std::errc()) {
      return Done(StringExtensions::FormatNumber(u));
    }
  }
  return Fail(op, value, ec == std::errc::result_out_of_range ? "is out of range" : "is not a whole number");
}

FormatByNameResult FormatFloat(const Operation& op, std::string_view value) {
  float f = 0.0f;
  const std::errc ec = ParseWhole(value, f);
  if (ec == std::errc::result_out_of_range) {
    return Fail(op, value, "cannot be held by a float (beyond about 3.4e38, or too close to 0)");
  }
  if (ec != std::errc()) {
    return Fail(op, value, "is not a decimal number");
  }
  // from_chars accepts "inf" and "nan" without an error, so they are turned away here.
  if (!std::isfinite(f)) {
    return Fail(op, value, "is not a finite number");
  }
  return Done(StringExtensions::FormatNumber(f));
}

}  // namespace

std::span<const std::string_view> FormatOperationNames() { return kNames; }

bool IsFormatOperation(std::string_view operation) { return Find(operation) != nullptr; }

std::string_view FormatOperationInput(std::string_view operation) {
  const Operation* op = Find(operation);
  return op != nullptr ? InputText(op->input) : std::string_view{};
}

FormatByNameResult FormatByName(std::string_view operation, std::string_view value) {
  const Operation* op = Find(operation);
  if (op == nullptr) {
    FormatByNameResult result;
    result.error = "unknown operation " + Quote(operation) + "; use one of";
    for (std::string_view name : kNames) {
      result.error += ' ';
      result.error += name;
    }
    return result;
  }
  // The Float row has a null formatInt, so it must never reach FormatInteger.
  return op->input == InputKind::Float ? FormatFloat(*op, value) : FormatInteger(*op, value);
}

}  // namespace cantoss
