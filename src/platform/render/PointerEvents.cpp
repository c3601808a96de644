/*
 * Keeps listeners in one list, in the order added, and calls them one after another inside
 * Dispatch, on the caller's stack.
 */
#include "platform/render/PointerEvents.h"

#include <utility>
#include <vector>

namespace cantoss::render::PointerEvents {

namespace {
struct Entry {
  int id;
  Listener listener;
};
std::vector<Entry>& listeners() {
  static std::vector<Entry> list;
  return list;
}
int gNextId = 1;
}  // namespace

int AddListener(Listener listener) {
  const int id = gNextId++;
  listeners().push_back({id, std::move(listener)});
  return id;
}

void RemoveListener(int id) {
  auto& list = listeners();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->id == id) {
      list.erase(it);
      return;
    }
  }
}

void Dispatch(const PointerEvent& event) {
  // A snapshot: listeners may come and go while this event is delivered.
  const std::vector<Entry> snapshot = listeners();
  // A listener removed by an earlier one during this event is still called from the copy, so what
  // it refers to must outlive the dispatch.
  for (const Entry& e : snapshot) e.listener(event);
}

}  // namespace cantoss::render::PointerEvents
