#pragma once
// The stamp of everything the UI's layout reads that a component holds as a field: a
// LayoutField is a Stamped field (platform/engine/Stamped.h) that bumps it when written,
// and the setters of RectTransform bump it too. The frame's layout runs only after the
// stamp, the scene's structure stamp, a followed Transform or the screen changed (see
// UiSystem::LayOut).
#include <cstdint>

#include "platform/engine/Stamped.h"

namespace cantoss::ui {

struct LayoutEdits {
  static inline uint64_t stamp = 0;
};

template <class T>
using LayoutField = Stamped<T, LayoutEdits>;

}  // namespace cantoss::ui
