/*
 * Checks numeric fields against limits and builds the error text when one is missed. Above,
 * AtLeast and Within return an empty string for a passing value and otherwise go through Fail,
 * which uses FormatNumber for the offending value as the callers do for the limits. First then
 * picks one result from several checks.
 */
#include "platform/engine/FieldCheck.h"

#include <charconv>
#include <cmath>

namespace cantoss::check {

std::string FormatNumber(double value) {
  char buffer[64];
  // Below 1e15 the cast to int64_t cannot overflow, so 5.0 prints as "5".
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15) {
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
    return std::string(buffer, r.ptr);
  }
  // Most tuning is float: a value that is one reads as the float it was written as
  // (-0.3, not -0.30000001192092896).
  const float asFloat = static_cast<float>(value);
  const bool isFloat = static_cast<double>(asFloat) == value;
  // Outside this range fixed notation would grow long: 0.00005 prints as "5e-05". Infinity and NaN
  // also land in the scientific branch.
  const bool plain = std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15;
  const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
  const auto r = isFloat ? std::to_chars(buffer, buffer + sizeof buffer, asFloat, format)
                         : std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return std::string(buffer, r.ptr);
}

namespace {
std::string Fail(std::string_view field, std::string_view rule, double value) {
  return std::string(field) + ": must be " + std::string(rule) + ", got " + FormatNumber(value);
}
}  // namespace

std::string Above(std::string_view field, double value, double min) {
  // The finite test matters here: infinity would otherwise pass as more than min.
  if (std::isfinite(value) && value > min) return {};
  return Fail(field, "more than " + FormatNumber(min), value);
}

std::string AtLeast(std::string_view field, double value, double min) {
  if (std::isfinite(value) && value >= min) return {};
  return Fail(field, "at least " + FormatNumber(min), value);
}

std::string Within(std::string_view field, double value, double min, double max) {
  if (std::isfinite(value) && value >= min && value <= max) return {};
  return Fail(field, "from " + FormatNumber(min) + " to " + FormatNumber(max), value);
}

std::string First(std::initializer_list<std::string> results) {
  for (const std::string& r : results) {
    if (!r.empty()) return r;
  }
  return {};
}

}  // namespace cantoss::check
