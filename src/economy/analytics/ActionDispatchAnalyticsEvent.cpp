/*
 * Turns a designer's JSON action into a queued analytics event. The codec reads each name and
 * value pair when the action is loaded, Validate rejects an empty event name, and InstantExecute
 * hands the pairs to the analytics manager, which sends the event later from its worker thread.
 */
#include "economy/analytics/ActionDispatchAnalyticsEvent.h"

#include "economy/analytics/AnalyticManager.h"
#include "platform/engine/FieldCodec.h"

namespace cantoss {

// Declared ahead of the registration below, which needs it to read the parameters list.
template <>
struct FieldCodec<AnalyticsParameter> {
  // Returns an empty text on success and the reason otherwise. Each failing return comes before v
  // is written, so a rejected entry leaves it unchanged.
  static std::string Read(const nlohmann::json& j, AnalyticsParameter& v, LoadContext&) {
    if (!j.is_object()) return "expected {\"name\": text, \"value\": a flag, number or text}, got " + j.dump().substr(0, 60);
    for (const auto& [key, _] : j.items()) {
      if (key != "name" && key != "value") return "unknown field \"" + key + "\" (known: name, value)";
    }
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) return "name: expected a non-empty text";
    const auto value = j.find("value");
    if (value == j.end()) return "value: missing";
    if (value->is_boolean()) v.value = value->get<bool>();
    else if (value->is_number_integer()) v.value = value->get<int64_t>();
    else if (value->is_number_unsigned()) {
      const uint64_t u = value->get<uint64_t>();
      if (u > static_cast<uint64_t>(INT64_MAX)) return "value: a whole number past the 64-bit range";
      v.value = static_cast<int64_t>(u);
    } else if (value->is_number_float()) v.value = value->get<double>();
    else if (value->is_string()) v.value = value->get<std::string>();
    else return "value: expected a flag, a number or a text, got " + value->dump().substr(0, 60);
    v.name = name->get<std::string>();
    return {};
  }
};

bool ActionDispatchAnalyticsEvent::InstantExecute(GameObject*, const script::ActionSequence&, int) {
  AnalyticManager* manager = AnalyticManager::Instance();
  if (manager == nullptr) return true;
  if (parameters.empty()) {
    manager->CustomEvent(eventName);
  } else {
    // The manager keeps parameters per event name, so they outlast this call: after scene_start
    // with scene = "start", a later scene_start without parameters still carries it. If a name is
    // listed twice, the last value wins.
    std::vector<std::pair<std::string, analytics::Value>> pairs;
    pairs.reserve(parameters.size());
    for (const AnalyticsParameter& p : parameters) pairs.emplace_back(p.name, p.value);
    manager->CustomEvent(eventName, pairs);
  }
  return true;
}

std::string ActionDispatchAnalyticsEvent::Validate(int, int) const {
  // Parameter names need no check here, as the codec already refuses empty ones.
  return eventName.empty() ? "eventName: empty" : "";
}

CANTOSS_TYPE(ActionDispatchAnalyticsEvent) {
  t.Base<script::Action>();
  t.Field("eventName", &ActionDispatchAnalyticsEvent::eventName);
  t.Field("parameters", &ActionDispatchAnalyticsEvent::parameters);
}

}  // namespace cantoss
