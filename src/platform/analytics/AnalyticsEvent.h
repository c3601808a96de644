#pragma once
// What an analytics event carries: a name and its parameters, each a plain value. Receivers
// get them on the analytics worker's thread (see AnalyticsReceiver.h).
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace cantoss::analytics {

// A parameter value: a flag, a whole number, a real number or a text.
using Value = std::variant<bool, int64_t, double, std::string>;
// By parameter name; a name is there once.
using Parameters = std::map<std::string, Value>;

// {"name": N, "parameters": {...}}, one line of the event file. Text that is not UTF-8 is
// written with U+FFFD in place of the bad bytes rather than refused.
std::string EventToJsonLine(const std::string& name, const Parameters& parameters);
// The value as JSON text ("3", "\"x\"", "true").
std::string ValueToJson(const Value& value);

// Milliseconds since 1970-01-01 00:00:00 UTC, now.
int64_t UnixTimeMilliseconds();

}  // namespace cantoss::analytics
