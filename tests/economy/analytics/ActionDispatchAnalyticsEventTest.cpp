// The scripting action that queues a designer's analytics event, and the parameters scene
// data may give it.
#include <gtest/gtest.h>

#include "economy/analytics/AnalyticManager.h"
#include "platform/analytics/AnalyticsReceiver.h"
#include "platform/analytics/AnalyticsService.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Records what the analytics service receives while a scene built around one action runs.
class ActionDispatchAnalyticsEventTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    analytics::AnalyticsService::SetReceiver(service);
  }
  // The engine goes first, so that events still sent during its shutdown reach this test's
  // receiver rather than none.
  void TearDown() override {
    EngineTest::TearDown();
    analytics::AnalyticsService::SetReceiver(nullptr);
  }
  // Puts the action, given as raw JSON, in an ActionList beside a Trigger that fires on Start, so
  // loading the scene and stepping frames runs it. The manager's text carries its own trailing
  // comma, so leaving it out keeps the JSON valid.
  static std::string Scene(const std::string& action, bool withManager = true) {
    return std::string(R"({"objects": [)") +
           (withManager ? R"({"name": "Analytics", "components": [{"type": "AnalyticManager"}]},)" : "") +
           R"({"name": "Start", "components": [{"type": "ActionList", "actions": [)" + action +
           R"(]}, {"type": "Trigger", "on": "Start"}]}]})";
  }
  std::shared_ptr<analytics::MemoryReceiver> service = std::make_shared<analytics::MemoryReceiver>();
};

TEST_F(ActionDispatchAnalyticsEventTest, QueuesTheNamedEventWithItsParameters) {
  LoadScene(Scene(R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "scene_start",
      "parameters": [{"name": "scene", "value": "start"}, {"name": "first", "value": true},
                     {"name": "n", "value": 7}, {"name": "r", "value": 0.25}]})"));
  engine().StepFrames(2);
  // Delivery happens on the manager's worker thread, so stepping frames alone does not guarantee
  // arrival.
  ASSERT_TRUE(service->WaitFor(1));
  const auto e = service->events()[0];
  EXPECT_EQ(e.name, "scene_start");
  EXPECT_EQ(std::get<std::string>(e.parameters.at("scene")), "start");
  EXPECT_EQ(std::get<bool>(e.parameters.at("first")), true);
  // The JSON number's form picks the stored type: 7 becomes an int64_t and 0.25 a double. std::get
  // throws if another type is held.
  EXPECT_EQ(std::get<int64_t>(e.parameters.at("n")), 7);
  EXPECT_EQ(std::get<double>(e.parameters.at("r")), 0.25);
  // The scene does not supply this parameter; it is added on the way to the receiver.
  EXPECT_TRUE(std::holds_alternative<int64_t>(e.parameters.at("event_timestamp")));
}

TEST_F(ActionDispatchAnalyticsEventTest, WithoutAManagerTheActionDoesNothing) {
  LoadScene(Scene(R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "scene_start"})", false));
  engine().StepFrames(3);
  // With no manager in the scene there is no queue and no worker to send the event.
  EXPECT_EQ(service->count(), 0u);
}

// Each row breaks one rule, and loading must return an error text that points at the field. The
// number 18446744073709551615 is 2^64 - 1, above the largest int64_t, 9223372036854775807, so it
// is refused rather than wrapped to -1.
TEST_F(ActionDispatchAnalyticsEventTest, BadSceneDataIsRefusedNamingTheField) {
  const struct {
    const char* action;
    const char* error;
  } cases[] = {
      {R"({"type": "ActionDispatchAnalyticsEvent", "eventName": ""})", "eventName: empty"},
      {R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "e", "parameters": [{"name": "a"}]})", "value: missing"},
      {R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "e", "parameters": [{"value": 1}]})", "name: expected"},
      {R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "e", "parameters": [{"name": "a", "value": [1]}]})",
       "value: expected a flag"},
      {R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "e", "parameters": [{"name": "a", "value": 1, "x": 2}]})",
       "unknown field \"x\""},
      {R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "e", "parameters": [{"name": "a", "value": 18446744073709551615}]})",
       "64-bit"},
      {R"({"type": "ActionDispatchAnalyticsEvent", "eventName": "e", "parameters": 3})", "parameters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const std::string error = engine().LoadSceneFromJson(Scene(c.action), "bad");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace cantoss
