// The named-event dispatcher: order, sender, changes during a dispatch, receivers that go
// away, and the shutting-down flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Registration.h"
#include "platform/script/EventDispatchManager.h"
#include "support/EngineFixture.h"

namespace cantoss::script {

// Listens from creation to destruction, as game components do.
class MarkerCounter final : public Component {
 public:
  // Points at a vector owned by the test, which must outlive the component's last event. Null
  // means that events are ignored.
  std::vector<std::string>* seen = nullptr;
  void Awake() override { EventDispatchManager::Subscribe("reach", this, &MarkerCounter::OnReach); }
  void OnDestroy() override {
    // Kept for the test to read, since the component itself is gone by then. While the program
    // exits, the subscription is left alone.
    exitingAtDestroy = EventDispatchManager::IsExitingApplication();
    if (!exitingAtDestroy) EventDispatchManager::Unsubscribe("reach", this, &MarkerCounter::OnReach);
  }
  void OnReach(GameObject* sender) {
    if (seen != nullptr) seen->push_back(gameObject().name() + "<" + (sender != nullptr ? sender->name() : "none"));
  }
  // Static, so the value outlives the component that wrote it. It also outlives a test, so a test
  // that reads it has to reset it first.
  static inline bool exitingAtDestroy = false;
};

// Never unsubscribes.
class Forgetful final : public Component {
 public:
  std::vector<std::string>* seen = nullptr;
  void Awake() override { EventDispatchManager::Subscribe("reach", this, &Forgetful::OnReach); }
  // Unlike MarkerCounter this has no null check, so "seen" must be set before "reach" is
  // dispatched.
  void OnReach(GameObject*) { seen->push_back("forgetful"); }
};

CANTOSS_TYPE(MarkerCounter) { t.Base<Component>(); }
CANTOSS_TYPE(Forgetful) { t.Base<Component>(); }

namespace {

using Lines = std::vector<std::string>;

class EventDispatchTest : public cantoss::testing::EngineTest {};

TEST_F(EventDispatchTest, ListenersRunInOrderWithTheSender) {
  Lines seen;
  GameObject& sender = GameObject::Create("Controller");
  for (const char* name : {"a", "b", "c"}) {
    // The name is captured by value because the loop variable changes on each pass; the vector is
    // shared by reference.
    EventDispatchManager::Subscribe("onThrow", [&seen, name](GameObject* s) { seen.push_back(std::string(name) + "<" + s->name()); });
  }
  EventDispatchManager::Subscribe("other", [&seen](GameObject*) { seen.push_back("other"); });
  EventDispatchManager::Dispatch("onThrow", &sender);
  EXPECT_EQ(seen, (Lines{"a<Controller", "b<Controller", "c<Controller"}));
  seen.clear();
  EventDispatchManager::Dispatch("nobody listens", &sender);
  EventDispatchManager::Dispatch("other", nullptr);
  EXPECT_EQ(seen, (Lines{"other"}));
}

TEST_F(EventDispatchTest, ChangesDuringADispatchShowFromTheNextOne) {
  Lines seen;
  // Declared ahead of the first listener so that its lambda can refer to it. The real id is filled
  // in below, before the dispatch reads it.
  ListenerId second = 0;
  ListenerId first = EventDispatchManager::Subscribe("e", [&](GameObject*) {
    seen.push_back("first");
    EventDispatchManager::Unsubscribe("e", second);                                  // later in this dispatch
    EventDispatchManager::Subscribe("e", [&](GameObject*) { seen.push_back("late"); });  // added now
  });
  second = EventDispatchManager::Subscribe("e", [&](GameObject*) { seen.push_back("second"); });
  EventDispatchManager::Dispatch("e", nullptr);
  // The set of listeners is fixed when a dispatch begins: "second" still runs although it was just
  // removed, and "late" does not run although it was just added.
  EXPECT_EQ(seen, (Lines{"first", "second"}));
  seen.clear();
  // Without this the first listener would run again and add another "late".
  EventDispatchManager::Unsubscribe("e", first);
  EventDispatchManager::Dispatch("e", nullptr);
  EXPECT_EQ(seen, (Lines{"late"}));
}

TEST_F(EventDispatchTest, ReceiversUnsubscribeByMethodAndAreSkippedOnceDestroyed) {
  Lines seen;
  GameObject& a = GameObject::Create("A");
  a.AddComponent<MarkerCounter>().seen = &seen;
  GameObject& b = GameObject::Create("B");
  b.AddComponent<MarkerCounter>().seen = &seen;
  GameObject& c = GameObject::Create("C");
  c.AddComponent<Forgetful>().seen = &seen;
  // A callback tied to an object's life.
  EventDispatchManager::Subscribe("reach", [&seen](GameObject*) { seen.push_back("owned"); }, &c);
  // One each for A, B and the Forgetful on C, and one for the callback owned by C.
  EXPECT_EQ(EventDispatchManager::ListenerCount("reach"), 4u);

  EventDispatchManager::Dispatch("reach", &a);
  EXPECT_EQ(seen, (Lines{"A<A", "B<A", "forgetful", "owned"}));
  seen.clear();

  Destroy(&b);  // unsubscribes in OnDestroy
  Destroy(&c);  // does not, and takes the owned callback with it
  engine().Step();
  // B took its one subscription with it and C's two were dropped, which leaves A's: 4 - 1 - 2 = 1.
  EXPECT_EQ(EventDispatchManager::ListenerCount("reach"), 1u);
  EventDispatchManager::Dispatch("reach", nullptr);
  EXPECT_EQ(seen, (Lines{"A<none"}));

  // A second subscription of the same pair needs a second unsubscription.
  auto* counter = a.GetComponent<MarkerCounter>();
  EventDispatchManager::Subscribe("reach", counter, &MarkerCounter::OnReach);
  EventDispatchManager::Unsubscribe("reach", counter, &MarkerCounter::OnReach);
  // 1 + 1 - 1 = 1: an unsubscription removes one matching entry, not every entry for the pair.
  EXPECT_EQ(EventDispatchManager::ListenerCount("reach"), 1u);
}

TEST_F(EventDispatchTest, TheDispatcherSaysWhenTheProgramShutsDown) {
  GameObject::Create("A").AddComponent<MarkerCounter>();
  EXPECT_FALSE(EventDispatchManager::IsExitingApplication());
  MarkerCounter::exitingAtDestroy = false;
  // Called by hand, because the flag can be seen set only while the engine is being taken down.
  TearDown();  // the engine goes, destroying A
  EXPECT_TRUE(MarkerCounter::exitingAtDestroy);
  // Builds the engine again, so that the TearDown the test framework runs afterwards has one to
  // take down.
  SetUp();
}

}  // namespace
}  // namespace cantoss::script
