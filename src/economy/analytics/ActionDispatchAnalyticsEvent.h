#pragma once
// ActionDispatchAnalyticsEvent: queues the analytics event a designer names, when the scene
// has an analytics manager (none: the action does nothing). Done at once.
//
//   {"type": "ActionDispatchAnalyticsEvent", "eventName": "scene_start",
//    "parameters": [{"name": "scene", "value": "start"}]}
//
// parameters (optional, empty by default) are set on the event name before it is queued,
// in order; each value is true/false, a whole or real number, or a text.
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/script/Action.h"

namespace cantoss {

struct AnalyticsParameter {
  std::string name;
  analytics::Value value = int64_t{0};
};

class ActionDispatchAnalyticsEvent final : public script::Action {
 public:
  std::string eventName;
  std::vector<AnalyticsParameter> parameters;

  bool InstantExecute(GameObject* target, const script::ActionSequence& actions, int index) override;
  std::string Validate(int index, int count) const override;
};

}  // namespace cantoss
