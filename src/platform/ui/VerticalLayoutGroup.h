#pragma once
// VerticalLayoutGroup: children stacked top to bottom (bottom to top when reversed),
// spacing apart. See LayoutGroup.h.
#include "platform/ui/LayoutGroup.h"

namespace cantoss::ui {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  bool isVertical() const override { return true; }
};

}  // namespace cantoss::ui
