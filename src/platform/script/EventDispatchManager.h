#pragma once
// The named-event dispatcher: string-named events dispatched with a sender scene object
// (or none). Action lists, triggers and game components meet here without knowing each
// other ("onCharacterReachMarker", the throw events, the end-of-match events).
//
// - Listeners of one name run in the order they subscribed. A dispatch runs over the
//   listeners as they were when it began: a subscription or unsubscription made during a
//   dispatch (by a listener, or anything it calls) takes effect from the next dispatch.
// - A listener given with a receiver object is skipped once that receiver is destroyed,
//   so a component that forgets to unsubscribe is never called after its end. Anonymous
//   callbacks stay until unsubscribed by id.
// - The subscriptions belong to the running engine: they outlive scene loads and go with
//   the engine. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace cantoss::script {

class EventDispatchManager {
 public:
  using Callback = std::function<void(GameObject* sender)>;

  // An anonymous listener; keep the id to unsubscribe. With owner given, the listener is
  // skipped (and dropped) once owner is destroyed.
  static ListenerId Subscribe(std::string_view eventName, Callback callback, const Object* owner = nullptr);
  // A listener identified by receiver and method, removable by the same pair.
  template <class R, class Base>
    requires std::is_base_of_v<Base, R>
  static void Subscribe(std::string_view eventName, R* receiver, void (Base::*method)(GameObject*)) {
    SubscribeKeyed(eventName, [receiver, method](GameObject* sender) { (receiver->*method)(sender); }, receiver,
                   cantoss::detail::MethodKey::Of(method), cantoss::detail::HandleOfReceiver<R>(receiver));
  }

  static void Unsubscribe(std::string_view eventName, ListenerId id);
  template <class R, class Base>
    requires std::is_base_of_v<Base, R>
  static void Unsubscribe(std::string_view eventName, R* receiver, void (Base::*method)(GameObject*)) {
    UnsubscribeKeyed(eventName, receiver, cantoss::detail::MethodKey::Of(method));
  }

  // Calls every listener of eventName with sender (which may be nullptr). A name nobody
  // listens to does nothing.
  static void Dispatch(std::string_view eventName, GameObject* sender);

  // True while the program shuts down: components destroyed then need not unsubscribe
  // (and must not count on the dispatcher being there).
  static bool IsExitingApplication();

  // Listeners currently subscribed to eventName (live receivers only).
  static size_t ListenerCount(std::string_view eventName);

 private:
  static void SubscribeKeyed(std::string_view eventName, Callback callback, const void* receiver,
                             cantoss::detail::MethodKey method, cantoss::detail::HandleId receiverHandle);
  static void UnsubscribeKeyed(std::string_view eventName, const void* receiver, cantoss::detail::MethodKey method);
};

}  // namespace cantoss::script
