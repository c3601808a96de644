#include "platform/engine/Object.h"

#include <cassert>
#include <vector>

namespace cantoss {

namespace detail {

HandleSlots gHandleSlots;

namespace {

using Slot = HandleSlot;

struct HandleTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default Ref resolves to nothing
  uint32_t freeList = 0;
};

void Publish(const HandleTable& t) {
  gHandleSlots.data = t.slots.data();
  gHandleSlots.count = static_cast<uint32_t>(t.slots.size());
}

// Never destroyed: objects held by other static storage (the resource cache, singletons'
// caches) may outlive any static table and still release their handle at exit.
HandleTable& Table() {
  static HandleTable* table = [] {
    auto* t = new HandleTable();
    Publish(*t);
    return t;
  }();
  return *table;
}

}  // namespace

HandleId AcquireHandle(Object* target) {
  HandleTable& t = Table();
  uint32_t index;
  if (t.freeList != 0) {
    index = t.freeList;
    t.freeList = t.slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    Publish(t);
  }
  t.slots[index].target = target;
  return HandleId{index, t.slots[index].generation};
}

void ReleaseHandle(HandleId id) {
  HandleTable& t = Table();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation != id.generation) return;
  s.target = nullptr;
  ++s.generation;
  s.nextFree = t.freeList;
  t.freeList = id.index;
}

}  // namespace detail

namespace {
uint64_t NextInstanceId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

Object::Object() : _instanceId(NextInstanceId()), _handle(detail::AcquireHandle(this)) {}

Object::~Object() { InvalidateHandle(); }

void Object::InvalidateHandle() {
  if (_handle.index != 0) {
    detail::ReleaseHandle(_handle);
    _handle = {};
  }
}

}  // namespace cantoss
