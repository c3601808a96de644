#pragma once
// The game's publish/subscribe bus, one per scene that uses it (EventManager::Instance()).
// Two channels share the identifiers and never meet:
//   - immediate: RaiseEvent calls every callback registered for the identifier, at once,
//     on the caller's thread, and returns after the last one;
//   - pending: AddNotification puts an event at the tail of the identifier's queue, and a
//     consumer takes the oldest with TryGetPendingNotification whenever it likes.
// A raise for an identifier nobody registered leaves no trace. Listeners register in their
// creation hook and unregister in their destroy hook with the class-level
// UnRegisterForEvent, which does nothing once the bus has gone. Main thread only.
#include <cstdint>
#include <concepts>
#include <memory>
#include <queue>
#include <string>
#include <string_view>

#include "services/LazySingleton.h"
#include "services/events/BaseEvent.h"
#include "services/events/EventStr.h"
#include "services/events/StringHash.h"

namespace cantoss {

class EventManager : public LazySingleton<EventManager> {
 public:

  // Pending notifications per identifier; an entry, once made, stays even when empty.
  StringMap<std::queue<std::shared_ptr<BaseEvent>>> notificationDictionary;
  // Listener lists per identifier; an entry, once made, stays even when empty.
  StringMap<EventStr> eventDictionary;

  // Appends receiver->method to the identifier's list (no duplicate check). May be called
  // from a listener during a dispatch; the new callback is heard from the next raise.
  template <class R, class Base>
    requires std::is_base_of_v<Base, R>
  void RegisterForEvent(std::string_view identifier, R* receiver, void (Base::*method)(BaseEvent&)) {
    ListFor(identifier).AddListener(receiver, method);
  }

  // Removes every entry equal to receiver->method from the identifier's list of the bus
  // of the loaded scenes; nothing when there is no bus, no such list or no such entry.
  template <class R, class Base>
    requires std::is_base_of_v<Base, R>
  static void UnRegisterForEvent(std::string_view identifier, R* receiver, void (Base::*method)(BaseEvent&)) {
    EventManager* bus = Instance();
    if (bus == nullptr) return;
    auto it = bus->eventDictionary.find(identifier);
    if (it != bus->eventDictionary.end()) it->second.RemoveListener(receiver, method);
  }

  // --- immediate channel ---
  void RaiseEvent(BaseEvent& raisedEvent);
  void RaiseEvent(std::string_view id);
  template <class B>
    requires std::same_as<B, bool>  // no pointer or number slips in as a bool
  void RaiseEvent(std::string_view id, B argument, const std::string& argumentName) {
    BoolEvent e(std::string(id), argument, argumentName);
    RaiseEvent(e);
  }
  void RaiseEvent(std::string_view id, std::string argument, const std::string& argumentName);
  void RaiseEvent(std::string_view id, int32_t argument, const std::string& argumentName);
  void RaiseEvent(std::string_view id, float argument, const std::string& argumentName);
  // argument must not be null (see ObjectEvent).
  void RaiseEvent(std::string_view id, Object* argument, const std::string& argumentName);

  // --- pending channel ---
  // A null event is ignored.
  void AddNotification(std::shared_ptr<BaseEvent> baseEvent);
  void AddNotification(std::string_view id);
  template <class B>
    requires std::same_as<B, bool>
  void AddNotification(std::string_view id, B argument, const std::string& argumentName) {
    AddNotification(std::make_shared<BoolEvent>(std::string(id), argument, argumentName));
  }
  void AddNotification(std::string_view id, std::string argument, const std::string& argumentName);
  void AddNotification(std::string_view id, int32_t argument, const std::string& argumentName);
  void AddNotification(std::string_view id, float argument, const std::string& argumentName);
  void AddNotification(std::string_view id, Object* argument, const std::string& argumentName);

  // Takes the oldest event queued under type into baseEvent and returns true; false (and
  // baseEvent empty) when nothing is queued there.
  bool TryGetPendingNotification(std::string_view type, std::shared_ptr<BaseEvent>& baseEvent);

 private:
  EventStr& ListFor(std::string_view identifier);
};

}  // namespace cantoss
