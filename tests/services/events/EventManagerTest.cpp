// The event bus: who hears a raise and in which order, changes made during a dispatch,
// destroyed receivers, the pending queues, and the text the typed events carry.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Registration.h"
#include "services/events/EventManager.h"
#include "services/events/Events.h"
#include "support/EngineFixture.h"

namespace cantoss {

namespace {
// One journal shared by all listeners, so a test can read the order across receivers from a single
// list. It is a function-local static and outlives each test, which is why SetUp clears it.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}
}  // namespace

// Writes "<label>:<identifier>" for every event it hears.
class BusListener : public Component {
 public:
  std::string label = "?";
  // Optional things to do on hearing an event, to change the bus mid-dispatch.
  std::function<void(BusListener&, BaseEvent&)> onHeard;
  // Kept only to compare addresses. The listener does not own the event, which may be gone once
  // the raise has returned.
  const BaseEvent* lastSeen = nullptr;

  // Writes to the journal before running onHeard, so the entry is there even when the hook
  // unregisters this very listener.
  void OnEvent(BaseEvent& e) {
    Heard().push_back(label + ":" + e.identifier);
    lastSeen = &e;
    if (onHeard) onHeard(*this, e);
  }
  // Has the same signature as OnEvent, so a test can tell whether the bus distinguishes two
  // methods of one receiver. The ".other" mark shows which of them ran.
  void Other(BaseEvent& e) { Heard().push_back(label + ".other:" + e.identifier); }
};

CANTOSS_TYPE(BusListener) { t.Base<Component>(); }

namespace {

class EventManagerTest : public testing::EngineTest {
 protected:
  // The engine must be set up before the bus object can be created in it.
  void SetUp() override {
    EngineTest::SetUp();
    Heard().clear();
    bus = &GameObject::Create("Bus").AddComponent<EventManager>();
  }

  // Each listener gets an object of its own, so destroying one leaves the others in place.
  BusListener& MakeListener(const std::string& label) {
    auto& l = GameObject::Create(label).AddComponent<BusListener>();
    l.label = label;
    return l;
  }

  // Not owned: the bus belongs to its scene object, and a test that destroys that object must not
  // use this pointer after the flush.
  EventManager* bus = nullptr;
};

TEST_F(EventManagerTest, InstanceIsTheSceneBus) { EXPECT_EQ(EventManager::Instance(), bus); }

TEST_F(EventManagerTest, ListenersRunInOrderAddedAndDuplicatesRunTwice) {
  auto& a = MakeListener("a");
  auto& b = MakeListener("b");
  bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
  bus->RegisterForEvent("Ping", &b, &BusListener::OnEvent);
  bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
  // Registered under another identifier, so b must still be heard only once for Ping.
  bus->RegisterForEvent("Pong", &b, &BusListener::OnEvent);
  bus->RaiseEvent("Ping");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a:Ping", "b:Ping", "a:Ping"}));

  // One unregister removes both registrations of the same receiver and method.
  Heard().clear();
  // The call is static and finds the bus itself, so a receiver can unregister without holding a
  // pointer to it.
  EventManager::UnRegisterForEvent("Ping", &a, &BusListener::OnEvent);
  bus->RaiseEvent("Ping");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"b:Ping"}));
}

TEST_F(EventManagerTest, UnregisterMatchesOnlyTheSameReceiverAndMethod) {
  auto& a = MakeListener("a");
  auto& b = MakeListener("b");
  struct Case {
    const char* what;
    BusListener* receiver;
    void (BusListener::*method)(BaseEvent&);
    const char* identifier;
    bool removesIt;
  };
  // Each case is tried against a fresh registration of a, OnEvent and Ping. The first three rows
  // differ from it in one part each, method, receiver or identifier, and must leave it alone. Only
  // the last row matches in all three.
  const Case cases[] = {
      {"another method of the receiver", &a, &BusListener::Other, "Ping", false},
      {"the same method of another receiver", &b, &BusListener::OnEvent, "Ping", false},
      {"the pair under another identifier", &a, &BusListener::OnEvent, "Pong", false},
      {"the pair, named anew", &a, &BusListener::OnEvent, "Ping", true},
  };
  for (const Case& c : cases) {
    bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
    EventManager::UnRegisterForEvent(c.identifier, c.receiver, c.method);
    Heard().clear();
    bus->RaiseEvent("Ping");
    EXPECT_EQ(Heard().size(), c.removesIt ? 0u : 1u) << c.what;
    // Removes what a case without a match has left. Otherwise registrations would pile up, and the
    // second case would hear two events where it expects one.
    EventManager::UnRegisterForEvent("Ping", &a, &BusListener::OnEvent);
  }
}

TEST_F(EventManagerTest, ChangesDuringADispatchShowFromTheNextRaise) {
  auto& a = MakeListener("a");
  auto& b = MakeListener("b");
  auto& late = MakeListener("late");
  // a unregisters b and itself and registers late, all while "Ping" is being dispatched.
  a.onHeard = [&](BusListener& self, BaseEvent&) {
    EventManager::UnRegisterForEvent("Ping", &self, &BusListener::OnEvent);
    EventManager::UnRegisterForEvent("Ping", &b, &BusListener::OnEvent);
    EventManager::Instance()->RegisterForEvent("Ping", &late, &BusListener::OnEvent);
    // Goes further than changing the list being dispatched: a new identifier adds an entry to the
    // dictionary itself while the dispatch is running.
    EventManager::Instance()->RegisterForEvent("NewIdentifier", &late, &BusListener::OnEvent);
  };
  bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
  bus->RegisterForEvent("Ping", &b, &BusListener::OnEvent);
  bus->RaiseEvent("Ping");
  // The dispatch keeps to the listeners it began with: b is heard although a has already removed
  // it, and late is not heard although it is registered by now. The second raise finds only late.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a:Ping", "b:Ping"}));
  Heard().clear();
  bus->RaiseEvent("Ping");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"late:Ping"}));
}

TEST_F(EventManagerTest, EveryListenerOfOneDispatchSeesTheSameInstance) {
  auto& a = MakeListener("a");
  auto& b = MakeListener("b");
  // a is registered first, so its note is in the event before b reads it. If b were given a copy
  // made earlier, the lookup there would yield an empty text.
  a.onHeard = [](BusListener&, BaseEvent& e) { e.GenericParams()["seenBy"] = "a"; };
  std::string seenByB;
  b.onHeard = [&](BusListener&, BaseEvent& e) { seenByB = e.GenericParams()["seenBy"]; };
  bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
  bus->RegisterForEvent("Ping", &b, &BusListener::OnEvent);
  BaseEvent raised("Ping");
  bus->RaiseEvent(raised);
  // The listeners get the caller's own object, not a copy of it, so what they write is also
  // visible to the caller afterwards.
  EXPECT_EQ(a.lastSeen, &raised);
  EXPECT_EQ(b.lastSeen, &raised);
  EXPECT_EQ(seenByB, "a");
}

TEST_F(EventManagerTest, DestroyedReceiverIsSkipped) {
  auto& a = MakeListener("a");
  auto& b = MakeListener("b");
  bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
  bus->RegisterForEvent("Ping", &b, &BusListener::OnEvent);
  // Destroy only asks for the destruction and the flush carries it out. The receiver never
  // unregisters, so the raise meets a registration whose object is really gone.
  Destroy(&a.gameObject());
  engine().FlushDestroys();
  bus->RaiseEvent("Ping");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"b:Ping"}));
}

TEST_F(EventManagerTest, RaiseBeforeAnyListenerLeavesNoTrace) {
  // The member is spelled with Ui, its identifier with UI. The last raise uses the text and
  // reaches a listener registered through the member, which shows that both name the same event.
  bus->RaiseEvent(Events::OnAllUiClosed);
  auto& popup = MakeListener("popup");
  bus->RegisterForEvent(Events::OnAllUiClosed, &popup, &BusListener::OnEvent);
  EXPECT_TRUE(Heard().empty());
  std::shared_ptr<BaseEvent> pending;
  // An unheard raise is not queued either; only AddNotification fills the pending queues.
  EXPECT_FALSE(bus->TryGetPendingNotification("OnAllUIClosed", pending));
  bus->RaiseEvent("OnAllUIClosed");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"popup:OnAllUIClosed"}));
}

TEST_F(EventManagerTest, EntriesStayWhenTheirListsEmpty) {
  auto& a = MakeListener("a");
  bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
  EventManager::UnRegisterForEvent("Ping", &a, &BusListener::OnEvent);
  // An identifier that is present with an empty list differs from one that is missing, so code
  // reading the dictionary must cope with both. The notification queues behave the same way below.
  ASSERT_TRUE(bus->eventDictionary.contains("Ping"));
  EXPECT_TRUE(bus->eventDictionary.find("Ping")->second.empty());
  bus->AddNotification("Queued");
  std::shared_ptr<BaseEvent> taken;
  EXPECT_TRUE(bus->TryGetPendingNotification("Queued", taken));
  EXPECT_TRUE(bus->notificationDictionary.contains("Queued"));
}

TEST_F(EventManagerTest, UnregisterWithoutABusDoesNothing) {
  auto& a = MakeListener("a");
  bus->RegisterForEvent("Ping", &a, &BusListener::OnEvent);
  // The bus is alive here but has no such identifier. The two later calls cover a bus marked for
  // destruction and one already destroyed.
  EventManager::UnRegisterForEvent("NeverRegistered", &a, &BusListener::OnEvent);
  Destroy(&bus->gameObject());
  // Asked for but not yet carried out: the bus already reads as gone.
  EventManager::UnRegisterForEvent("Ping", &a, &BusListener::OnEvent);
  engine().FlushDestroys();
  EXPECT_EQ(EventManager::Instance(), nullptr);
  EventManager::UnRegisterForEvent("Ping", &a, &BusListener::OnEvent);

  // A bus in a later scene starts empty.
  auto& next = GameObject::Create("Bus2").AddComponent<EventManager>();
  EXPECT_EQ(EventManager::Instance(), &next);
  // Registrations belong to the bus, not to the type: a is still alive, but its Ping entry went
  // with the old bus.
  EXPECT_TRUE(next.eventDictionary.empty());
}

TEST_F(EventManagerTest, QueuedEventsComeBackInOrderAndNeverReachListeners) {
  auto& a = MakeListener("a");
  bus->RegisterForEvent("Score", &a, &BusListener::OnEvent);
  bus->AddNotification("Score", 1, "n");
  bus->AddNotification("Score", 2, "n");
  bus->AddNotification("Score", 3, "n");
  EXPECT_TRUE(Heard().empty());

  // A raise bypasses the queue. The 99 is heard once and must not turn up among the queued 1, 2
  // and 3 taken below.
  bus->RaiseEvent("Score", 99, "n");
  EXPECT_EQ(Heard().size(), 1u);

  std::shared_ptr<BaseEvent> taken;
  for (int expected = 1; expected <= 3; ++expected) {
    ASSERT_TRUE(bus->TryGetPendingNotification("Score", taken));
    // The queue hands events out through the base pointer. The cast shows that the overload taking
    // an int queued an IntEvent and that its type was kept.
    auto* typed = dynamic_cast<IntEvent*>(taken.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->argument, expected);
  }
  EXPECT_FALSE(bus->TryGetPendingNotification("Score", taken));
  // A failed request sets the out parameter to null, so the event taken last does not linger in it
  // and pass for a new one.
  EXPECT_EQ(taken, nullptr);
  EXPECT_FALSE(bus->TryGetPendingNotification("NeverQueued", taken));
}

TEST_F(EventManagerTest, PlainNotificationHasNoParameters) {
  auto& a = MakeListener("a");
  bus->RegisterForEvent("Tick", &a, &BusListener::OnEvent);
  bus->AddNotification("Tick");
  bus->AddNotification(std::shared_ptr<BaseEvent>());  // ignored
  EXPECT_TRUE(Heard().empty());
  std::shared_ptr<BaseEvent> taken;
  ASSERT_TRUE(bus->TryGetPendingNotification("Tick", taken));
  // typeid on the dereferenced pointer compares the exact type; a dynamic_cast would also accept a
  // derived event.
  EXPECT_EQ(typeid(*taken), typeid(BaseEvent));
  EXPECT_EQ(taken->identifier, "Tick");
  EXPECT_TRUE(taken->GenericParams().empty());
  EXPECT_FALSE(bus->TryGetPendingNotification("Tick", taken));
}

TEST_F(EventManagerTest, TypedEventsCarryTheirArgumentAsText) {
  auto& target = GameObject::Create("Can");
  struct Case {
    const char* what;
    // A maker instead of a finished event, so each one is built inside the loop and dropped before
    // the next. The return type turns the different typed pointers into one base pointer.
    std::function<std::shared_ptr<BaseEvent>()> make;
    std::string key, text;
  };
  // The rows pin the text form: booleans with a capital, whole floats without decimals, large ones
  // with an exponent. 0.1f must read 0.1 and not show the digits of its nearest binary value,
  // 0.100000001.
  const Case cases[] = {
      {"bool true", [] { return std::make_shared<BoolEvent>("e", true, "state"); }, "state", "True"},
      {"bool false", [] { return std::make_shared<BoolEvent>("e", false, "state"); }, "state", "False"},
      {"negative int", [] { return std::make_shared<IntEvent>("e", -42, "n"); }, "n", "-42"},
      {"int minimum",
       [] { return std::make_shared<IntEvent>("e", std::numeric_limits<int32_t>::min(), "n"); }, "n", "-2147483648"},
      {"float", [] { return std::make_shared<FloatEvent>("e", 0.1f, "f"); }, "f", "0.1"},
      {"whole float", [] { return std::make_shared<FloatEvent>("e", 3.0f, "f"); }, "f", "3"},
      {"large float", [] { return std::make_shared<FloatEvent>("e", 1e20f, "f"); }, "f", "1e+20"},
      {"string", [] { return std::make_shared<StringEvent>("e", "Hello world", "s"); }, "s", "Hello world"},
      {"empty name", [] { return std::make_shared<StringEvent>("e", "x", ""); }, "", "x"},
      {"object", [&] { return std::make_shared<ObjectEvent>("e", &target, "o"); }, "o", "Can (cantoss.GameObject)"},
  };
  for (const Case& c : cases) {
    auto e = c.make();
    EXPECT_EQ(e->identifier, "e") << c.what;
    // Ends the test on an empty map, because the next two checks dereference begin(). With exactly
    // one entry, begin() is the argument.
    ASSERT_EQ(e->GenericParams().size(), 1u) << c.what;
    EXPECT_EQ(e->GenericParams().begin()->first, c.key) << c.what;
    EXPECT_EQ(e->GenericParams().begin()->second, c.text) << c.what;
  }
  // The constructor itself refuses a null object, so the error appears where the event is made and
  // not later in a listener.
  EXPECT_THROW(ObjectEvent("e", nullptr, "o"), std::invalid_argument);
}

TEST_F(EventManagerTest, RaiseOverloadsBuildTheMatchingTypedEvent) {
  auto& a = MakeListener("a");
  std::vector<std::string> seen;
  a.onHeard = [&](BusListener&, BaseEvent& e) {
    std::string type = dynamic_cast<BoolEvent*>(&e)     ? "bool"
                       : dynamic_cast<StringEvent*>(&e) ? "string"
                       : dynamic_cast<IntEvent*>(&e)    ? "int"
                       : dynamic_cast<FloatEvent*>(&e)  ? "float"
                       : dynamic_cast<ObjectEvent*>(&e) ? "object"
                                                        : "plain";
    // A plain event has no parameters, and at() would throw for the missing key, so the empty map
    // is handled first.
    seen.push_back(type + "=" + (e.GenericParams().empty() ? "" : e.GenericParams().at("arg")));
  };
  bus->RegisterForEvent("E", &a, &BusListener::OnEvent);
  bus->RaiseEvent("E");
  bus->RaiseEvent("E", true, "arg");
  // For a literal, C++ prefers the built-in conversion from pointer to bool over building a
  // std::string. Without an overload that takes the literal directly, this call would raise a
  // BoolEvent.
  bus->RaiseEvent("E", "text", "arg");  // a literal is a string, not a bool
  bus->RaiseEvent("E", 7, "arg");
  bus->RaiseEvent("E", 2.5f, "arg");
  bus->RaiseEvent("E", &a.gameObject(), "arg");
  EXPECT_EQ(seen, (std::vector<std::string>{"plain=", "bool=True", "string=text", "int=7", "float=2.5",
                                            "object=a (cantoss.GameObject)"}));
}

}  // namespace
}  // namespace cantoss
