#pragma once
// Object is the base of everything the engine can destroy: scene objects, components and
// loaded data assets. Game code never keeps a raw pointer to another object across
// frames; it keeps a Ref<T>.
//
// Ref<T> is a weak handle: a slot index and the generation the slot had when the target
// was made. Destroying the target bumps the generation, so every Ref to it reads as empty
// from then on (the "if it still exists" tests of game code), and a reused slot is never
// mistaken for the old target. Copying a Ref costs two integers; reading one costs one
// array look-up. Main thread only.
#include <cstdint>
#include <string>
#include <type_traits>

namespace cantoss {

class Object;

namespace detail {
struct HandleId {
  uint32_t index = 0;      // 0 is never a live slot
  uint32_t generation = 0;
  friend bool operator==(const HandleId&, const HandleId&) = default;
};
HandleId AcquireHandle(Object* target);
void ReleaseHandle(HandleId id);

// The slots, readable inline: resolving a Ref is on every hot path (tweens, events).
struct HandleSlot {
  Object* target = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
struct HandleSlots {
  const HandleSlot* data = nullptr;
  uint32_t count = 0;
};
extern HandleSlots gHandleSlots;

inline Object* ResolveHandle(HandleId id) {
  if (id.index >= gHandleSlots.count) return nullptr;
  const HandleSlot& s = gHandleSlots.data[id.index];
  return s.generation == id.generation ? s.target : nullptr;
}
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the life of the process; 0 is never used.
  uint64_t GetInstanceID() const { return _instanceId; }
  detail::HandleId handle() const { return _handle; }

  // The object's name; scene objects show it in logs and find children by it.
  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // True from the moment Destroy was asked for (the destruction itself waits for the end
  // of the frame); such an object reads as gone to lazy look-ups.
  bool isDestroying() const { return _destroying; }

 protected:
  friend class Engine;
  friend class GameObject;
  // Called when the engine actually destroys the object: after this, every Ref is empty.
  void InvalidateHandle();
  bool _destroying = false;

 private:
  std::string _name;
  uint64_t _instanceId;
  detail::HandleId _handle;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _id(target != nullptr ? static_cast<const Object*>(target)->handle() : detail::HandleId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : _id(other.id()) {}

  // The target, or nullptr once it has been destroyed (or was never set).
  T* get() const { return static_cast<T*>(detail::ResolveHandle(_id)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Empty, or its target is being destroyed at the end of this frame.
  bool alive() const {
    T* p = get();
    return p != nullptr && !static_cast<const Object*>(p)->isDestroying();
  }
  void reset() { _id = {}; }

  detail::HandleId id() const { return _id; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  // A Ref of a base type to a derived one: empty when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  detail::HandleId _id;
};

// True when the object exists and is not being destroyed; the null-safe test game code
// uses for "if it still exists".
inline bool IsAlive(const Object* o) { return o != nullptr && !o->isDestroying(); }

}  // namespace cantoss
