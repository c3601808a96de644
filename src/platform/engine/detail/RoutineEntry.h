#pragma once
// One running routine as the engine's scheduler keeps it.
#include <coroutine>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace cantoss::detail {

struct RoutineEntry {
  uint64_t id = 0;
  Ref<Component> owner;
  Routine::Handle root;             // owned: destroyed with the entry
  std::coroutine_handle<> leaf;     // the innermost routine, waiting on `wait`
  Wait wait;
  bool stopped = false;
  bool running = false;

  ~RoutineEntry() {
    if (root) root.destroy();
  }
  bool finished() const { return !root || root.done(); }
};

}  // namespace cantoss::detail
