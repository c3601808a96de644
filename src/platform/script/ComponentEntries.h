#pragma once
// ComponentEntries<T>: the ordered actions of an action list, or the conditions of a
// condition list. The entries are components (of types derived from T) that live on the
// owner's scene object; scene data writes them inline, each as a component would be
// written, or refers to one elsewhere in the same file:
//
//   "actions": [{"type": "ActionWait", "seconds": 0.5},
//               {"type": "ActionDispatchEvent", "eventName": "onDone"},
//               "@otherList/ActionSetActive"]
//
// Reading the data adds the inline components to the owner's object, in order, and checks
// each entry (unknown type, a type that is not a T, the entry's own Validate); any fault
// fails the load of the whole file with the file, the entry and the reason. A template
// instance whose "overrides" give the list anew gets fresh components; the template's
// own stay on the object, out of the list.
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"

namespace cantoss::script {

template <class T>
class ComponentEntries {
 public:
  explicit ComponentEntries(Component* owner) : _owner(owner) {}

  Component& owner() const { return *_owner; }
  const std::vector<Ref<T>>& items() const { return _items; }
  std::vector<Ref<T>>& items() { return _items; }
  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  // nullptr when the entry's component has been destroyed.
  T* operator[](size_t i) const { return _items[i].get(); }

  // Appends a component made in code (it may live on any object).
  void Add(T& item) { _items.emplace_back(&item); }
  void Clear() { _items.clear(); }

 private:
  Component* _owner;
  std::vector<Ref<T>> _items;
};

}  // namespace cantoss::script
