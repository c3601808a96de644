/*
 * Routes events by identifier through two separate maps, one of listener lists and one of queues.
 * The overloads that take an argument wrap it in the matching typed event and end in the overload
 * that takes a ready event, so lookup and delivery are written once per channel. A raised event
 * lives on the caller's stack for the length of the dispatch, while a queued one is shared and
 * lives on until its last holder lets go.
 */
#include "services/events/EventManager.h"

#include "platform/engine/Registration.h"

namespace cantoss {

EventStr& EventManager::ListFor(std::string_view identifier) {
  auto it = eventDictionary.find(identifier);
  // A std::string is built only for a new identifier. The returned reference stays valid when the
  // map grows later, because rehashing an unordered_map does not move its elements.
  if (it == eventDictionary.end()) it = eventDictionary.emplace(std::string(identifier), EventStr{}).first;
  return it->second;
}

void EventManager::RaiseEvent(BaseEvent& raisedEvent) {
  auto it = eventDictionary.find(raisedEvent.identifier);
  if (it == eventDictionary.end()) return;
  // Event::Invoke walks its own snapshot, so a listener may register for a new identifier
  // (growing this map) or unregister itself without disturbing this dispatch.
  it->second.Invoke(raisedEvent);
}

void EventManager::RaiseEvent(std::string_view id) {
  // The braces matter: with parentheses this line would declare a function named e that takes a
  // parameter id. Listeners get a reference to this local, so one that needs the data after its
  // callback returns has to copy it.
  BaseEvent e{std::string(id)};
  RaiseEvent(e);
}

void EventManager::RaiseEvent(std::string_view id, std::string argument, const std::string& argumentName) {
  StringEvent e(std::string(id), std::move(argument), argumentName);
  RaiseEvent(e);
}

void EventManager::RaiseEvent(std::string_view id, int32_t argument, const std::string& argumentName) {
  IntEvent e(std::string(id), argument, argumentName);
  RaiseEvent(e);
}

void EventManager::RaiseEvent(std::string_view id, float argument, const std::string& argumentName) {
  FloatEvent e(std::string(id), argument, argumentName);
  RaiseEvent(e);
}

void EventManager::RaiseEvent(std::string_view id, Object* argument, const std::string& argumentName) {
  // A null argument throws here, before a listener has been called.
  ObjectEvent e(std::string(id), argument, argumentName);
  RaiseEvent(e);
}

void EventManager::AddNotification(std::shared_ptr<BaseEvent> baseEvent) {
  if (!baseEvent) return;
  auto it = notificationDictionary.find(baseEvent->identifier);
  // The queue is chosen by the identifier held at this moment; changing the event's identifier
  // afterwards does not move it to another queue.
  if (it == notificationDictionary.end()) it = notificationDictionary.emplace(baseEvent->identifier, std::queue<std::shared_ptr<BaseEvent>>{}).first;
  // The move comes last because the lookup above still reads the identifier through baseEvent.
  it->second.push(std::move(baseEvent));
}

void EventManager::AddNotification(std::string_view id) { AddNotification(std::make_shared<BaseEvent>(std::string(id))); }

void EventManager::AddNotification(std::string_view id, std::string argument, const std::string& argumentName) {
  AddNotification(std::make_shared<StringEvent>(std::string(id), std::move(argument), argumentName));
}

void EventManager::AddNotification(std::string_view id, int32_t argument, const std::string& argumentName) {
  AddNotification(std::make_shared<IntEvent>(std::string(id), argument, argumentName));
}

void EventManager::AddNotification(std::string_view id, float argument, const std::string& argumentName) {
  AddNotification(std::make_shared<FloatEvent>(std::string(id), argument, argumentName));
}

void EventManager::AddNotification(std::string_view id, Object* argument, const std::string& argumentName) {
  AddNotification(std::make_shared<ObjectEvent>(std::string(id), argument, argumentName));
}

bool EventManager::TryGetPendingNotification(std::string_view type, std::shared_ptr<BaseEvent>& baseEvent) {
  // Cleared first, so that a caller reusing one variable in a loop does not see the previous event
  // again when the result is false.
  baseEvent.reset();
  auto it = notificationDictionary.find(type);
  if (it == notificationDictionary.end() || it->second.empty()) return false;
  // Moving out leaves an empty pointer at the front, which pop then removes. With A and B queued
  // in that order, the first call yields A, the second B, and the third returns false.
  baseEvent = std::move(it->second.front());
  it->second.pop();
  return true;
}

CANTOSS_TYPE(EventManager) { t.Base<Component>(); }

}  // namespace cantoss
