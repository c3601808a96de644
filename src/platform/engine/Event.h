#pragma once
// Event<Args...>: an ordered list of callbacks with zero or more arguments.
//
// Listeners bound in the scene data (persistent listeners, added by the scene loader) run
// first, then those added at run time, in the order added. A listener added with a
// receiver and a member function is identified by that pair, so removing "the same
// handler" works even though each std::function is a new object. A listener whose
// receiver is an Object that has been destroyed is skipped (and dropped on the next change).
//
// Dispatch runs over the list as it was when the dispatch began: a listener added or
// removed during a dispatch takes effect from the next one. Raising an event with no
// listener does nothing. Main thread only.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace cantoss {

namespace detail {
// A member function pointer kept as bytes, so listeners of different receiver types can be
// compared for identity without templates on the list itself.
struct MethodKey {
  alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
  bool set = false;
  template <class M>
  static MethodKey Of(M method) {
    static_assert(sizeof(M) <= sizeof(bytes));
    MethodKey k;
    std::memcpy(k.bytes, &method, sizeof(M));
    k.set = true;
    return k;
  }
  friend bool operator==(const MethodKey& a, const MethodKey& b) {
    return a.set == b.set && std::memcmp(a.bytes, b.bytes, sizeof(bytes)) == 0;
  }
};

template <class R>
HandleId HandleOfReceiver(const R* receiver) {
  if constexpr (std::is_base_of_v<Object, R>) {
    return receiver != nullptr ? static_cast<const Object*>(receiver)->handle() : HandleId{};
  } else {
    return HandleId{};
  }
}
}  // namespace detail

// Identifies an anonymous listener for removal.
using ListenerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  // Copying an event copies its listeners (component copies made from templates do this).
  Event(const Event& other) = default;
  Event& operator=(const Event& other) = default;

  // An anonymous run-time listener; keep the id to remove it.
  ListenerId AddListener(Fn fn) { return Add(std::move(fn), nullptr, {}, {}, false); }

  // A run-time listener identified by receiver and method.
  template <class R, class Base>
    requires std::is_base_of_v<Base, R>
  void AddListener(R* receiver, void (Base::*method)(Args...)) {
    Add([receiver, method](Args... a) { (receiver->*method)(std::forward<Args>(a)...); }, receiver,
        detail::MethodKey::Of(method), detail::HandleOfReceiver<R>(receiver), false);
  }

  template <class R, class Base>
    requires std::is_base_of_v<Base, R>
  void RemoveListener(R* receiver, void (Base::*method)(Args...)) {
    RemoveWhere([&](const Listener& l) {
      return !l.persistent && l.receiver == receiver && l.method == detail::MethodKey::Of(method);
    });
  }

  void RemoveListener(ListenerId id) {
    RemoveWhere([&](const Listener& l) { return l.id == id; });
  }

  // Removes every run-time listener; those bound in the scene data stay.
  void RemoveAllListeners() {
    RemoveWhere([](const Listener& l) { return !l.persistent; });
  }

  // Scene-bound listener (the loader's way in); receiver, when given, is checked for life.
  void AddPersistentListener(Fn fn, detail::HandleId receiver = {}) {
    Add(std::move(fn), nullptr, {}, receiver, true);
  }
  void RemoveAllPersistentListeners() {
    RemoveWhere([](const Listener& l) { return l.persistent; });
  }

  void Invoke(Args... args) const {
    if (!_listeners) return;
    std::shared_ptr<const std::vector<Listener>> snapshot = _listeners;
    for (const Listener& l : *snapshot) {
      if (l.receiverHandle.index != 0 && detail::ResolveHandle(l.receiverHandle) == nullptr) continue;
      l.fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  // Run-time listeners only, as the engine's UI toolkit counts them.
  size_t GetRunTimeListenerCount() const { return Count(false); }
  size_t GetPersistentListenerCount() const { return Count(true); }
  bool empty() const { return !_listeners || _listeners->empty(); }

 private:
  struct Listener {
    Fn fn;
    const void* receiver = nullptr;
    detail::MethodKey method;
    detail::HandleId receiverHandle;
    ListenerId id = 0;
    bool persistent = false;
  };

  // Copy-on-write: a dispatch holds its own reference to the list it began with.
  std::vector<Listener>& Mutable() {
    if (!_listeners) {
      _listeners = std::make_shared<std::vector<Listener>>();
    } else if (_listeners.use_count() > 1) {
      _listeners = std::make_shared<std::vector<Listener>>(*_listeners);
    }
    return const_cast<std::vector<Listener>&>(*_listeners);
  }

  ListenerId Add(Fn fn, const void* receiver, detail::MethodKey method, detail::HandleId handle, bool persistent) {
    auto& list = Mutable();
    std::erase_if(list, [](const Listener& l) {
      return l.receiverHandle.index != 0 && detail::ResolveHandle(l.receiverHandle) == nullptr;
    });
    Listener l{std::move(fn), receiver, method, handle, ++_nextId, persistent};
    if (persistent) {
      auto firstRunTime = std::find_if(list.begin(), list.end(), [](const Listener& x) { return !x.persistent; });
      list.insert(firstRunTime, std::move(l));
    } else {
      list.push_back(std::move(l));
    }
    return _nextId;
  }

  template <class Pred>
  void RemoveWhere(Pred pred) {
    if (!_listeners) return;
    auto& list = Mutable();
    std::erase_if(list, pred);
  }

  size_t Count(bool persistent) const {
    if (!_listeners) return 0;
    size_t n = 0;
    for (const auto& l : *_listeners) n += (l.persistent == persistent) ? 1 : 0;
    return n;
  }

  std::shared_ptr<const std::vector<Listener>> _listeners;
  ListenerId _nextId = 0;
};

}  // namespace cantoss
