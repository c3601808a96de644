#pragma once
// One run of the layout of a UI subtree (see LayoutGroup.h for the rules): content size
// fitters and layout groups along x for the whole subtree, then along y (so a label's
// preferred height is measured at the width it was just given), placing each Transform on
// the way down. Sizes are measured once per run and axis.
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/NodeCache.h"

namespace cantoss::ui {
class HorizontalOrVerticalLayoutGroup;
}  // namespace cantoss::ui

namespace cantoss::ui {

class LayoutPass {
 public:
  LayoutPass();

  // The UI components of rt's object, found again when its component list changed.
  static detail::NodeCache& Node(RectTransform& rt);
  // Makes Node and ChildRects look at each object's components and children again, once:
  // a walk of the UI that does not follow a pass (a frame whose layout was left alone)
  // calls it first.
  static void CheckAgain();
  // The RectTransforms of rt's child objects, in sibling order, looked up once per pass.
  static const std::vector<RectTransform*>& ChildRects(RectTransform& rt);
  // c when it is there, enabled and not being destroyed.
  template <class T>
  static T* Live(T* c) {
    return (c != nullptr && c->enabled() && !c->isDestroying()) ? c : nullptr;
  }

  // parentRect is the rect root is placed in (its parent's rect, or an empty rect at the
  // origin for a root).
  void Run(RectTransform& root, const Rect& parentRect);
  // Makes this pass skip the branches that need nothing from it: no layout driver at or
  // below them (drivers: the enabled layout groups, content size fitters and sliders) and
  // the same parent rect and fields as when a pass last placed them. Setters place a rect
  // and its branch at once, so only what a driver changes, or a new parent rect, is left
  // for the pass. Call before Run.
  void SkipSettled(const std::vector<Ref<Component>>& drivers);

  // Line-group arrangements done by every pass so far (tests read it to see what a frame
  // left alone).
  static uint64_t arrangeCount();

  float MinSize(RectTransform& rt, int axis);
  float PreferredSize(RectTransform& rt, int axis);
  float FlexibleSize(RectTransform& rt, int axis);

 private:
  void Axis(RectTransform& node, const Rect& parentRect, int axis);
  detail::NodeCache& Measure(RectTransform& rt, int axis);
  void MeasureGroup(RectTransform& node, HorizontalOrVerticalLayoutGroup& group, int axis, float& min, float& preferred, float& flexible);
  void Arrange(HorizontalOrVerticalLayoutGroup& group, RectTransform& node, const Rect& rect, int axis);
  void ChildSizes(HorizontalOrVerticalLayoutGroup& group, RectTransform& child, int axis, float& min,
                  float& preferred, float& flexible);
  // The group's children, in sibling order (see LayoutGroup::rectChildren), once per pass.
  const std::vector<RectTransform*>& Children(RectTransform& node);
  // The group's last arrangement along axis still holds: nothing it was made from changed
  // and its children are where it put them.
  bool StillArranged(HorizontalOrVerticalLayoutGroup& group, RectTransform& node, const Rect& rect, int axis);
  void RememberArranged(HorizontalOrVerticalLayoutGroup& group, RectTransform& node, const Rect& rect, int axis);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

  // The branch below node, placed in parentRect, is as the last pass left it.
  bool Settled(RectTransform& node, const Rect& parentRect, int axis) const;
  static void Remember(RectTransform& node, const Rect& parentRect, int axis);

  uint64_t _stamp;
  bool _skipSettled = false;
};

}  // namespace cantoss::ui
