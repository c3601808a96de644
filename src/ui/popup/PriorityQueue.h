#pragma once
// PriorityQueue: items kept in ascending order of their own operator<, in a doubly linked
// list. An item goes in before the first one that ranks above it, so items of equal rank
// leave in the order they came. A handful of popups wait at a time: the linear insert is
// cheaper than a heap, which would not keep that order anyway.
#include <cstddef>
#include <list>
#include <utility>

#include "platform/engine/Assert.h"

namespace cantoss {

template <class TItem>
class PriorityQueue {
 public:
  int Count() const { return static_cast<int>(q.size()); }

  void Enqueue(TItem data) {
    for (auto it = q.begin(); it != q.end(); ++it) {
      if (data < *it) {
        q.insert(it, std::move(data));
        return;
      }
    }
    q.push_back(std::move(data));
  }

  // The first item. The caller checks Count first.
  TItem Dequeue() {
    CANTOSS_ASSERT(!q.empty(), "Dequeue on an empty queue: check Count first");
    TItem first = std::move(q.front());
    q.pop_front();
    return first;
  }

  // Whether a queued item is equal to item (its operator==, not its rank).
  bool Contains(const TItem& item) const {
    for (const TItem& queued : q) {
      if (queued == item) return true;
    }
    return false;
  }

  std::list<TItem> q;
};

}  // namespace cantoss
