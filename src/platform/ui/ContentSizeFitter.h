#pragma once
// ContentSizeFitter: sizes its own rect to its content's minimum or preferred size along
// each axis (a label to its text, a panel with a layout group to its children), keeping
// its anchors and pivot, in the UI system's layout pass.
#include "platform/engine/Component.h"
#include "platform/ui/LayoutEdits.h"

namespace cantoss::ui {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter final : public Component {
 public:
  LayoutField<FitMode> horizontalFit = FitMode::Unconstrained;
  LayoutField<FitMode> verticalFit = FitMode::Unconstrained;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cantoss::ui
