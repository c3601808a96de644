#pragma once
// WidgetPool: the first-in, first-out queue of a pooled window's idle widgets, each a copy of
// one template made a child of the window. Taking from an empty queue makes one more first,
// so a pool never runs out; a widget that is never handed back just stays out of it.
// A widget handed back twice is queued once, and a destroyed one is skipped.
#include <algorithm>
#include <deque>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

namespace cantoss {

template <class T>
class WidgetPool {
 public:
  // Makes copies until `count` have been made in all.
  void Fill(const Template* source, Transform& parent, int count) {
    while (_created < count && Create(source, parent) != nullptr) {
    }
  }

  // The oldest idle widget (still inactive), or nullptr when the template makes none.
  T* Take(const Template* source, Transform& parent) {
    while (!_queue.empty()) {
      T* widget = _queue.front().get();
      _queue.pop_front();
      if (widget != nullptr && !widget->isDestroying()) return widget;
    }
    if (Create(source, parent) == nullptr) return nullptr;
    T* widget = _queue.front().get();
    _queue.pop_front();
    return widget;
  }

  void Return(T* widget) {
    if (widget == nullptr) return;
    if (std::find(_queue.begin(), _queue.end(), Ref<T>(widget)) != _queue.end()) return;
    _queue.push_back(Ref<T>(widget));
  }

  const std::deque<Ref<T>>& queue() const { return _queue; }
  int created() const { return _created; }

 private:
  T* Create(const Template* source, Transform& parent) {
    if (source == nullptr) {
      if (!_complained) Debug::LogError(parent.gameObject().name() + ": no widget template to make a pooled widget from");
      _complained = true;
      return nullptr;
    }
    GameObject* copy = Instantiate(*source, &parent);
    if (copy == nullptr) return nullptr;
    T* widget = copy->GetComponent<T>();
    if (widget == nullptr) {
      if (!_complained) {
        Debug::LogError(parent.gameObject().name() + ": the widget template " + source->path() + " has no widget at its root");
      }
      _complained = true;
      Destroy(copy);
      return nullptr;
    }
    copy->SetActive(false);
    ++_created;
    _queue.push_back(Ref<T>(widget));
    return widget;
  }

  std::deque<Ref<T>> _queue;
  int _created = 0;
  bool _complained = false;
};

}  // namespace cantoss
