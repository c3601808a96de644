#pragma once
// HorizontalLayoutGroup: children side by side, left to right (right to left when
// reversed), spacing apart. See LayoutGroup.h.
#include "platform/ui/LayoutGroup.h"

namespace cantoss::ui {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  bool isVertical() const override { return false; }
};

}  // namespace cantoss::ui
