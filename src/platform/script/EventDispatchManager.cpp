/*
 * Keeps one shared listener list per event name in a system of the current engine. Subscribing and
 * unsubscribing edit a list through Mutable, while dispatching and counting read it through
 * Snapshot; the shared_ptr use count tells Mutable whether a reader still holds the list. Without
 * a current engine these calls do nothing.
 */
#include "platform/script/EventDispatchManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace cantoss::script {

namespace {

struct Listener {
  EventDispatchManager::Callback callback;
  const void* receiver = nullptr;
  cantoss::detail::MethodKey method;
  cantoss::detail::HandleId receiverHandle;  // index 0: not tied to an object's life
  ListenerId id = 0;
};

using ListenerList = std::vector<Listener>;

// The index test comes first so that a listener without an owner is never taken for a destroyed
// one.
bool Gone(const Listener& l) {
  return l.receiverHandle.index != 0 && cantoss::detail::ResolveHandle(l.receiverHandle) == nullptr;
}

// One list per name, copied on write so that a dispatch keeps the list it began with.
class Dispatcher final : public EngineSystem {
 public:
  std::map<std::string, std::shared_ptr<const ListenerList>, std::less<>> lists;
  ListenerId nextId = 0;

  // Creates the list when the name is new, so callers that only remove check Snapshot first to
  // avoid leaving empty lists behind.
  ListenerList& Mutable(std::string_view name) {
    auto it = lists.find(name);
    if (it == lists.end()) it = lists.emplace(std::string(name), std::make_shared<const ListenerList>()).first;
    // The map itself holds one reference. A second one means a dispatch is running over the list,
    // so the map gets a copy to edit and the dispatch finishes on the old one. A further edit in
    // that same dispatch finds a count of 1 and changes the copy in place.
    if (it->second.use_count() > 1) it->second = std::make_shared<const ListenerList>(*it->second);
    auto& list = const_cast<ListenerList&>(*it->second);
    // Listeners of destroyed owners leave the list here, at the next edit of that name; until then
    // readers filter them out.
    std::erase_if(list, Gone);
    return list;
  }

  std::shared_ptr<const ListenerList> Snapshot(std::string_view name) const {
    auto it = lists.find(name);
    return it == lists.end() ? nullptr : it->second;
  }
};

Dispatcher* Current() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? &engine->GetSystem<Dispatcher>() : nullptr;
}

}  // namespace

ListenerId EventDispatchManager::Subscribe(std::string_view eventName, Callback callback, const Object* owner) {
  Dispatcher* d = Current();
  if (d == nullptr || !callback) return 0;
  // One counter serves all names and both kinds of listener, so an id is not repeated between
  // lists.
  const ListenerId id = ++d->nextId;
  d->Mutable(eventName).push_back(
      Listener{std::move(callback), nullptr, {}, owner != nullptr ? owner->handle() : cantoss::detail::HandleId{}, id});
  return id;
}

void EventDispatchManager::SubscribeKeyed(std::string_view eventName, Callback callback, const void* receiver,
                                          cantoss::detail::MethodKey method, cantoss::detail::HandleId receiverHandle) {
  Dispatcher* d = Current();
  if (d == nullptr) return;
  d->Mutable(eventName).push_back(Listener{std::move(callback), receiver, method, receiverHandle, ++d->nextId});
}

void EventDispatchManager::Unsubscribe(std::string_view eventName, ListenerId id) {
  Dispatcher* d = Current();
  // The temporary snapshot is released at the end of this condition, so it does not force a copy
  // in Mutable below.
  if (d == nullptr || id == 0 || !d->Snapshot(eventName)) return;
  std::erase_if(d->Mutable(eventName), [id](const Listener& l) { return l.id == id; });
}

void EventDispatchManager::UnsubscribeKeyed(std::string_view eventName, const void* receiver, cantoss::detail::MethodKey method) {
  Dispatcher* d = Current();
  if (d == nullptr || !d->Snapshot(eventName)) return;
  // Only the first match goes, as one subscription is undone by one unsubscription.
  auto& list = d->Mutable(eventName);
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Listener& l) { return l.receiver == receiver && l.method == method; });
  if (it != list.end()) list.erase(it);
}

void EventDispatchManager::Dispatch(std::string_view eventName, GameObject* sender) {
  Dispatcher* d = Current();
  if (d == nullptr) return;
  const std::shared_ptr<const ListenerList> snapshot = d->Snapshot(eventName);
  if (!snapshot) return;
  // The sender is held by handle: a listener may destroy it, and the next one then sees none.
  const Ref<GameObject> from(sender);
  for (const Listener& l : *snapshot) {
    // Tested right before each call, since an earlier listener in this dispatch may have destroyed
    // the receiver.
    if (Gone(l)) continue;
    l.callback(from.get());
  }
}

bool EventDispatchManager::IsExitingApplication() { return Application::isQuitting() || Engine::TryCurrent() == nullptr; }

size_t EventDispatchManager::ListenerCount(std::string_view eventName) {
  Dispatcher* d = Current();
  if (d == nullptr) return 0;
  const auto snapshot = d->Snapshot(eventName);
  if (!snapshot) return 0;
  return static_cast<size_t>(std::count_if(snapshot->begin(), snapshot->end(), [](const Listener& l) { return !Gone(l); }));
}

}  // namespace cantoss::script
