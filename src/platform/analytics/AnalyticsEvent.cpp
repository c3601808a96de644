/*
 * Turns event names and typed parameters into compact JSON text, and reads the wall clock in
 * milliseconds.
 */
#include "platform/analytics/AnalyticsEvent.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace cantoss::analytics {

namespace {

nlohmann::json ToJson(const Value& value) {
  // The visitor passes the held alternative itself, so a bool becomes true or false and an int64_t
  // stays a whole number.
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

// Indent -1 keeps everything on one line; line breaks inside texts come out escaped.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

std::string EventToJsonLine(const std::string& name, const Parameters& parameters) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : parameters) params[key] = ToJson(value);
  nlohmann::json line = nlohmann::json::object();
  line["name"] = name;
  line["parameters"] = std::move(params);
  return Dump(line);
}

std::string ValueToJson(const Value& value) { return Dump(ToJson(value)); }

int64_t UnixTimeMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace cantoss::analytics
