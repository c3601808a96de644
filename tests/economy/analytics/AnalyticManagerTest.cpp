// The analytics manager in a scene: what the receivers get, in which order, with which
// parameters; the social SDK before and after it initialises; the worker's errors and its
// end with the manager.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "economy/analytics/AnalyticManager.h"
#include "platform/analytics/AnalyticsReceiver.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/SocialSdk.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

using analytics::MemoryReceiver;
using analytics::Parameters;
using analytics::SocialSdk;

// Returns INT64_MIN for a parameter that is absent or of another type, so a comparison fails with
// a readable message instead of an exception ending the test.
int64_t Int(const Parameters& p, const std::string& name) {
  auto it = p.find(name);
  if (it == p.end() || !std::holds_alternative<int64_t>(it->second)) return INT64_MIN;
  return std::get<int64_t>(it->second);
}

// Runs the manager with one recorder behind the analytics service and another behind the social
// SDK, so that a test can tell which of the two got an event.
class AnalyticManagerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The SDK is a singleton that outlives each test, so its state is cleared before being
    // configured and again in TearDown.
    SocialSdk::Instance().Reset();
    SocialSdk::Instance().SetInitFrames(initFrames);
    SocialSdk::Instance().SetReceiver(social);
    analytics::AnalyticsService::SetReceiver(service);
  }
  void TearDown() override {
    EngineTest::TearDown();  // the manager goes with the engine, its worker joined
    analytics::AnalyticsService::SetReceiver(nullptr);
    SocialSdk::Instance().Reset();
  }
  AnalyticManager& Load() {
    LoadScene(R"({"objects": [{"id": "analytics", "name": "Analytics", "components": [{"type": "AnalyticManager"}]}]})");
    AnalyticManager* m = AnalyticManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }

  int initFrames = 1000;  // the social SDK stays uninitialised unless a case says otherwise
  std::shared_ptr<MemoryReceiver> service = std::make_shared<MemoryReceiver>();
  std::shared_ptr<MemoryReceiver> social = std::make_shared<MemoryReceiver>();
};

TEST_F(AnalyticManagerTest, EventsArriveInQueueOrderEachWithItsOwnTimestamp) {
  AnalyticManager& m = Load();
  // Timestamps must fall between the two clock readings around the calls. Staying at or below the
  // second one shows that an event is stamped when queued, not when the worker gets to it.
  const int64_t before = analytics::UnixTimeMilliseconds();
  m.CustomEvent("scene_start");
  m.CustomEvent("match_start", {{"level", int64_t{3}}});
  m.CustomEvent("match_end", {{"outcome", std::string("won")}, {"level", int64_t{3}}});
  const int64_t after = analytics::UnixTimeMilliseconds();
  ASSERT_TRUE(service->WaitFor(3));
  const auto events = service->events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "scene_start");
  EXPECT_EQ(events[1].name, "match_start");
  EXPECT_EQ(events[2].name, "match_end");
  int64_t last = before;
  for (const auto& e : events) {
    const int64_t ts = Int(e.parameters, "event_timestamp");
    // Equal stamps are allowed, because several events can be queued within one millisecond.
    EXPECT_GE(ts, last) << e.name;
    EXPECT_LE(ts, after) << e.name;
    last = ts;
  }
  EXPECT_EQ(std::get<std::string>(events[2].parameters.at("outcome")), "won");
}

// The manager remembers parameters by event name, while every queued event carries a copy from its
// own moment. The levels therefore arrive as 3, 3, 4: the second event reuses the remembered 3,
// and the later 4 does not alter the two queued before it.
TEST_F(AnalyticManagerTest, ParametersStayWithTheirNameAndEachQueuedEventKeepsItsOwn) {
  AnalyticManager& m = Load();
  m.CustomEvent("match_start", {{"level", int64_t{3}}});
  m.CustomEvent("match_start");  // no parameters: still level 3
  m.CustomEvent("match_start", {{"level", int64_t{4}}});
  m.CustomEvent("other");
  ASSERT_TRUE(service->WaitFor(4));
  const auto events = service->events();
  EXPECT_EQ(Int(events[0].parameters, "level"), 3);
  EXPECT_EQ(Int(events[1].parameters, "level"), 3);
  EXPECT_EQ(Int(events[2].parameters, "level"), 4);
  EXPECT_EQ(events[3].parameters.count("level"), 0u) << "parameters belong to one name";
  EXPECT_EQ(Int(m.ParametersOf("match_start"), "level"), 4);

  m.AddEventParameter("other", "scene", std::string("match"));
  // Adding the same parameter again replaces its value.
  m.AddEventParameter("other", "scene", std::string("start"));
  EXPECT_EQ(std::get<std::string>(m.ParametersOf("other").at("scene")), "start");
}

TEST_F(AnalyticManagerTest, TheSameNameQueuedTwiceBeforeADrainIsDeliveredTwiceWithItsValues) {
  AnalyticManager& m = Load();
  // Holding the service's receiver back keeps the worker busy while both are queued.
  struct Gate final : analytics::AnalyticsReceiver {
    std::mutex mutex;
    std::condition_variable open;
    bool opened = false;
    std::shared_ptr<MemoryReceiver> to;
    // Runs on the worker thread and blocks there until the test opens the gate; the predicate also
    // covers spurious wake-ups and a gate that is already open.
    void Receive(const std::string& n, const Parameters& p) override {
      std::unique_lock lock(mutex);
      open.wait(lock, [&] { return opened; });
      to->Receive(n, p);
    }
  };
  auto gate = std::make_shared<Gate>();
  gate->to = service;
  analytics::AnalyticsService::SetReceiver(gate);
  // Gives the worker an event to block on, so that both taps are queued before either can be
  // delivered.
  m.CustomEvent("first");
  m.CustomEvent("tap", {{"n", int64_t{1}}});
  m.CustomEvent("tap", {{"n", int64_t{2}}});
  {
    // The flag changes under the mutex; otherwise the worker could test it, miss the notification
    // and then sleep for good.
    std::lock_guard lock(gate->mutex);
    gate->opened = true;
  }
  gate->open.notify_all();
  ASSERT_TRUE(service->WaitFor(3));
  const auto events = service->events();
  EXPECT_EQ(events[1].name, "tap");
  // Separate values 1 and 2 show that the second tap neither merged with the first nor overwrote
  // its parameters.
  EXPECT_EQ(Int(events[1].parameters, "n"), 1);
  EXPECT_EQ(events[2].name, "tap");
  EXPECT_EQ(Int(events[2].parameters, "n"), 2);
}

TEST_F(AnalyticManagerTest, BeforeTheSocialSdkInitialisesOnlyTheServiceGetsEventsAfterItBoth) {
  initFrames = 2;
  // SetUp has already passed the old value to the SDK, so changing the member alone would have no
  // effect.
  SocialSdk::Instance().SetInitFrames(initFrames);
  AnalyticManager& m = Load();
  m.CustomEvent("early");
  // The early event must be out before any frame is stepped, or the SDK could be ready in time to
  // receive it.
  ASSERT_TRUE(m.WaitUntilDelivered());
  EXPECT_FALSE(m.hasSocialSdk());
  // Five frames are more than the two that initialisation takes.
  engine().StepFrames(5);
  EXPECT_TRUE(m.isSocialInitialized());
  EXPECT_TRUE(m.hasSocialSdk());
  m.CustomEvent("late");
  ASSERT_TRUE(m.WaitUntilDelivered());
  EXPECT_EQ(service->count(), 2u);
  // The early event is not sent again once the SDK is ready: the service has both events, the SDK
  // just the late one.
  EXPECT_EQ(social->count(), 1u);
  EXPECT_EQ(social->events()[0].name, "late");
  EXPECT_TRUE(log().Contains("Analytics: sending late to the social SDK"));
}

// An exception that left the worker's thread function would end the whole process, so it has to be
// caught for each event.
TEST_F(AnalyticManagerTest, AReceiverThatThrowsIsLoggedAndTheWorkerGoesOn) {
  AnalyticManager& m = Load();
  struct Flaky final : analytics::AnalyticsReceiver {
    std::shared_ptr<MemoryReceiver> to;
    void Receive(const std::string& n, const Parameters& p) override {
      if (n == "bad") throw std::runtime_error("service down");
      to->Receive(n, p);
    }
  };
  auto flaky = std::make_shared<Flaky>();
  flaky->to = service;
  analytics::AnalyticsService::SetReceiver(flaky);
  m.CustomEvent("bad");
  m.CustomEvent("good");
  // The recorder counts what gets through, and "bad" throws before reaching it, so the first
  // arrival is "good".
  ASSERT_TRUE(service->WaitFor(1));
  m.CustomEvent("good again");
  ASSERT_TRUE(service->WaitFor(2));
  EXPECT_EQ(service->events()[1].name, "good again");
  EXPECT_TRUE(m.working());
  EXPECT_TRUE(log().Contains("Analytics event bad not sent: service down"));
}

// Destruction has to drain the queue before joining the worker, or the last events of a scene
// would be lost.
TEST_F(AnalyticManagerTest, DestroyingTheManagerSendsWhatIsQueuedThenStopsTheWorker) {
  AnalyticManager& m = Load();
  // Slow enough that the queue is still full when the manager goes.
  struct Slow final : analytics::AnalyticsReceiver {
    std::shared_ptr<MemoryReceiver> to;
    void Receive(const std::string& n, const Parameters& p) override {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      to->Receive(n, p);
    }
  };
  auto slow = std::make_shared<Slow>();
  slow->to = service;
  analytics::AnalyticsService::SetReceiver(slow);
  // At 2 ms or more each, 20 events need at least 40 ms to deliver, far longer than queuing them
  // takes.
  for (int i = 0; i < 20; ++i) m.CustomEvent("e" + std::to_string(i));
  Destroy(&m.gameObject());
  // The destroy request is carried out as the frame is stepped, and the manager's worker is joined
  // within it.
  engine().StepFrames(1);
  // Joined: everything is there without waiting.
  ASSERT_EQ(service->count(), 20u);
  EXPECT_EQ(service->events()[19].name, "e19");
  EXPECT_EQ(AnalyticManager::Instance(), nullptr);
}

// Once the worker has ended, a new event stays pending: it is neither delivered on the caller's
// thread nor does it start another worker.
TEST_F(AnalyticManagerTest, AfterTheWorkerStopsCustomEventOnlyQueues) {
  AnalyticManager& m = Load();
  m.CustomEvent("sent");
  // Called directly, so the object itself stays alive and can still be used below.
  m.OnDestroy();  // what the engine calls as the scene goes
  EXPECT_FALSE(m.working());
  // The count can be read without waiting, because stopping sends what was queued and joins the
  // worker.
  EXPECT_EQ(service->count(), 1u);
  m.CustomEvent("queued");
  EXPECT_EQ(m.pendingCount(), 1u);
  // Stepping frames must not deliver the pending event either.
  engine().StepFrames(2);
  EXPECT_EQ(service->count(), 1u);
}

}  // namespace
}  // namespace cantoss
