#pragma once
// LayoutGroup: places the object's children (those active, with a RectTransform, and not
// ignoring layout) inside its rect, less the padding, in the UI system's layout pass
// after LateUpdate. The children it places are anchored to its top-left corner; along an
// axis whose size it controls it also sets their size:
//   - each child's minimum, preferred and flexible sizes come from its LayoutElement, or
//     else from its own layout group or its graphic (an image's sprite size, a label's
//     text size);
//   - between the children's minimum and preferred totals the sizes are interpolated;
//     room beyond the preferred total goes to flexible children in proportion, or, when
//     none is flexible, the block of children sits where childAlignment says.
// The group itself reports padding + its children's sizes (+ spacing) as its own sizes,
// so groups nest and content size fitters can size the object around its children.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/TextAlignment.h"

namespace cantoss::ui {

class RectTransform;

struct RectOffset {
  using CantossSerializable = void;
  int left = 0, right = 0, top = 0, bottom = 0;  // canvas units
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component {
 public:
  // Layout fields (LayoutEdits.h): writing one lays the UI out again.
  LayoutField<RectOffset> padding;
  LayoutField<TextAnchor> childAlignment = TextAnchor::UpperLeft;

  // The children it places, in sibling order.
  std::vector<RectTransform*> rectChildren() const;

  void OnEnable() override;
  void OnDisable() override;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  LayoutField<float> spacing = 0.0f;  // canvas units between neighbours
  LayoutField<bool> childForceExpandWidth = true;
  LayoutField<bool> childForceExpandHeight = true;
  LayoutField<bool> childControlWidth = true;
  LayoutField<bool> childControlHeight = true;
  LayoutField<bool> reverseArrangement = false;  // the last child first

  virtual bool isVertical() const = 0;
};

}  // namespace cantoss::ui
