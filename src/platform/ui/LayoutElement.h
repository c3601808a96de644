#pragma once
// LayoutElement: overrides the sizes a layout group (or a content size fitter) reads from
// an object. A value below 0 leaves that size to what the object's graphic or own layout
// group says. Canvas units. ignoreLayout takes the object out of its parent's group: the
// group neither places nor counts it.
#include "platform/engine/Component.h"

namespace cantoss::ui {

class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f, minHeight = -1.0f;
  float preferredWidth = -1.0f, preferredHeight = -1.0f;
  // Share of the room left once every child has its preferred size.
  float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
};

}  // namespace cantoss::ui
