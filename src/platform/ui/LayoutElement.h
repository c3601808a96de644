#pragma once
// LayoutElement: overrides the sizes a layout group (or a content size fitter) reads from
// an object. A value below 0 leaves that size to what the object's graphic or own layout
// group says. Canvas units. ignoreLayout takes the object out of its parent's group: the
// group neither places nor counts it.
#include "platform/engine/Component.h"
#include "platform/ui/LayoutEdits.h"

namespace cantoss::ui {

class LayoutElement final : public Component {
 public:
  // Layout fields (LayoutEdits.h): writing one lays the UI out again.
  LayoutField<bool> ignoreLayout = false;
  LayoutField<float> minWidth = -1.0f, minHeight = -1.0f;
  LayoutField<float> preferredWidth = -1.0f, preferredHeight = -1.0f;
  // Share of the room left once every child has its preferred size.
  LayoutField<float> flexibleWidth = -1.0f, flexibleHeight = -1.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cantoss::ui
