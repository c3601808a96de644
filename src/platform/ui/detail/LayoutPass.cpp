/*
 * Lays out a UI subtree from the top down, first along x, then along y. At each node a fitter may
 * resize it, its rect is worked out, a line group places its children, and the walk goes on into
 * them with the fields just set. Sizes flow the other way: a group measures its children, and
 * those that are groups measure theirs. Results sit in each rect's NodeCache beside a stamp and
 * count only while that stamp is current. Two longer-lived records, what a node was placed from
 * and what a group arranged, let later passes leave unchanged work alone.
 */
#include "platform/ui/detail/LayoutPass.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/Slider.h"

namespace cantoss::ui {

namespace {
// Incremented before use, so the first stamp handed out is 2 and the zero in a fresh or refreshed
// NodeCache matches no pass.
uint64_t gNextStamp = 1;
// Components are not added or removed while the UI lays out and collects (destruction
// waits for the end of the frame), so one check per object per pass is enough.
uint64_t gCheckedStamp = 0;
uint64_t gArrangeCount = 0;

void GroupFields(const HorizontalOrVerticalLayoutGroup& group, int (&padding)[4], int& alignment, bool (&flags)[5]) {
  padding[0] = group.padding->left;
  padding[1] = group.padding->right;
  padding[2] = group.padding->top;
  padding[3] = group.padding->bottom;
  alignment = static_cast<int>(group.childAlignment.value());
  flags[0] = group.childForceExpandWidth;
  flags[1] = group.childForceExpandHeight;
  flags[2] = group.childControlWidth;
  flags[3] = group.childControlHeight;
  flags[4] = group.reverseArrangement;
}
}  // namespace

uint64_t LayoutPass::arrangeCount() { return gArrangeCount; }

// A new number makes every per-pass result already in the caches out of date without touching
// them, and makes Node look at each object's components again.
LayoutPass::LayoutPass() : _stamp(++gNextStamp) { gCheckedStamp = _stamp; }

void LayoutPass::CheckAgain() { gCheckedStamp = ++gNextStamp; }

detail::NodeCache& LayoutPass::Node(RectTransform& rt) {
  detail::NodeCache& n = rt._cache;
  // Before the first pass or CheckAgain both stamps are 0 and would look equal, so the zero test
  // forces a look on each call.
  if (n.checkedStamp != gCheckedStamp || gCheckedStamp == 0) {
    if (n.Stale(rt.gameObject())) n.Refresh(rt.gameObject());
    n.checkedStamp = gCheckedStamp;
  }
  return n;
}

void LayoutPass::Run(RectTransform& root, const Rect& parentRect) {
  Axis(root, parentRect, 0);
  Axis(root, parentRect, 1);
}

// One axis of the walk. The order matters: the fitter changes the size before the rect is
// computed, the group places children inside that rect, and only then are the children visited.
void LayoutPass::Axis(RectTransform& node, const Rect& parentRect, int axis) {
  detail::NodeCache& n = Node(node);
  if (axis == 0) {
    if (Slider* s = Live(n.slider)) s->UpdateVisuals();
  }
  if (ContentSizeFitter* f = Live(n.fitter)) {
    const FitMode mode = axis == 0 ? f->horizontalFit : f->verticalFit;
    if (mode != FitMode::Unconstrained) {
      node.Sync();
      const float size = mode == FitMode::MinSize ? MinSize(node, axis) : PreferredSize(node, axis);
      // A rect's size is the parent's size times the anchor span, plus sizeDelta; this solves for
      // sizeDelta. With a parent 200 wide, anchors 0 to 1 and a wanted width of 150, it is 150 -
      // 200 = -50; with equal anchors it is the wanted size itself.
      const float delta = size - parentRect.size()[axis] * (node._anchorMax[axis] - node._anchorMin[axis]);
      // LayoutEdits::stamp moves only on a real change, so a fitter that finds its size already
      // right leaves no trace of an edit.
      if (node._sizeDelta[axis] != delta) {
        node._sizeDelta[axis] = delta;
        ++LayoutEdits::stamp;
      }
    }
  }
  const Rect rect = node.RectIn(parentRect);
  if (axis == 0) {
    // Measure reads this width on the y axis, which is why x has to finish for the whole subtree
    // first.
    n.width = rect.width;
    n.widthStamp = _stamp;
  } else {
    // The parent has placed this node on both axes by now: its position is final.
    node.Write(parentRect);
  }
  // The enabled check goes through layoutGroup, which is the same component as lineGroup when that
  // is set. Layout groups of another kind have no lineGroup and place nothing here.
  if (Live(n.layoutGroup) != nullptr && n.lineGroup != nullptr && !StillArranged(*n.lineGroup, node, rect, axis)) {
    Arrange(*n.lineGroup, node, rect, axis);
    RememberArranged(*n.lineGroup, node, rect, axis);
  }
  // Taken after the fitter and, along y, after Write, so the record holds the fields and Transform
  // position as this pass leaves them.
  Remember(node, parentRect, axis);
  for (RectTransform* child : ChildRects(node)) {
    if (!child->gameObject().activeSelf()) continue;
    if (_skipSettled && Settled(*child, rect, axis)) {
      // Only the branch's top node needs a width. Measuring goes below a node only through a live
      // line group, and a branch with a listed driver is not settled.
      if (axis == 0) {
        // A label's measured height reads the width this pass gave it.
        child->_cache.width = child->RectIn(rect).width;
        child->_cache.widthStamp = _stamp;
      }
      continue;
    }
    Axis(*child, rect, axis);
  }
}

// Marks each driver's object and all its RectTransform ancestors with this pass's stamp, so
// Settled can tell from one comparison whether a branch holds a driver. Two drivers under one
// parent share the climb: the second stops at that parent, since whoever marked it went on to the
// top.
void LayoutPass::SkipSettled(const std::vector<Ref<Component>>& drivers) {
  _skipSettled = true;
  for (const Ref<Component>& ref : drivers) {
    const Component* driver = ref.get();
    if (driver == nullptr) continue;
    for (RectTransform* rt = RectTransform::Of(driver->gameObject()); rt != nullptr; rt = rt->parentRectTransform()) {
      if (rt->_cache.driverStamp == _stamp) break;  // the rest of the way up is marked
      rt->_cache.driverStamp = _stamp;
    }
  }
}

// Looks at the node alone, not at its descendants. The comparisons are exact, so the smallest
// change in the parent rect or a compared field sends the pass into the branch. A node not placed
// before is not settled.
bool LayoutPass::Settled(RectTransform& node, const Rect& parentRect, int axis) const {
  const detail::NodeCache& n = node._cache;
  if (n.driverStamp == _stamp) return false;
  const detail::NodeCache::Placed& p = n.placed[axis];
  if (!p.valid) return false;
  if (axis == 0) {
    // Along x a branch without drivers only notes its width, which reads nothing of y (and
    // the y pass changes y fields after this was remembered).
    return p.parentRect.x == parentRect.x && p.parentRect.width == parentRect.width &&
           p.anchorMin.x == node._anchorMin.x && p.anchorMax.x == node._anchorMax.x && p.pivot.x == node._pivot.x &&
           p.sizeDelta.x == node._sizeDelta.x;
  }
  // The Transform too: a group that put a child back after a setter moved it left the
  // fields as before but the Transform where the setter wrote it.
  return p.parentRect == parentRect && p.anchorMin == node._anchorMin && p.anchorMax == node._anchorMax &&
         p.pivot == node._pivot && p.sizeDelta == node._sizeDelta && p.anchoredPosition == node._anchoredPosition &&
         p.written == node._written;
}

void LayoutPass::Remember(RectTransform& node, const Rect& parentRect, int axis) {
  detail::NodeCache::Placed& p = node._cache.placed[axis];
  p.valid = true;
  p.parentRect = parentRect;
  p.anchorMin = node._anchorMin;
  p.anchorMax = node._anchorMax;
  p.pivot = node._pivot;
  p.sizeDelta = node._sizeDelta;
  p.anchoredPosition = node._anchoredPosition;
  p.written = node._written;
}

// Compares the cheap group fields first, then each child's sizes, then its position. The sizes
// come from ChildSizes, as they did when remembered, so like is compared with like. A label whose
// preferred width grew from 80 to 95 fails here and the whole group is arranged again along this
// axis.
bool LayoutPass::StillArranged(HorizontalOrVerticalLayoutGroup& group, RectTransform& node, const Rect& rect, int axis) {
  const detail::NodeCache::Arranged& a = Node(node).arranged[axis];
  if (!a.valid) return false;
  int padding[4];
  int alignment = 0;
  bool flags[5];
  GroupFields(group, padding, alignment, flags);
  if (!std::equal(padding, padding + 4, a.padding) || alignment != a.childAlignment ||
      !std::equal(flags, flags + 5, a.flags) || group.spacing != a.spacing || rect.size()[axis] != a.size) {
    return false;
  }
  const std::vector<RectTransform*>& children = Children(node);
  if (children.size() != a.children.size()) return false;
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    const detail::NodeCache::Arranged::Child& c = a.children[i];
    // Catches reordered siblings too. The remembered pointer is only compared, not followed, so it
    // may outlast the child it named.
    if (&child != c.rt) return false;
    float min = 0, preferred = 0, flexible = 0;
    ChildSizes(group, child, axis, min, preferred, flexible);
    if (min != c.min || preferred != c.preferred || flexible != c.flexible) return false;
    // Moved by someone else since (a tween, a setter): the group puts it back.
    child.Sync();
    if (child._anchorMin != c.anchorMin || child._anchorMax != c.anchorMax || child._pivot[axis] != c.pivot ||
        child._sizeDelta[axis] != c.sizeDelta || child._anchoredPosition[axis] != c.anchoredPosition) {
      return false;
    }
  }
  return true;
}

// Must follow Arrange directly, as it records where the children are now. Sizes read again here
// match those Arrange used: controlled children come from this pass's cache, and the others keep
// their sizeDelta.
void LayoutPass::RememberArranged(HorizontalOrVerticalLayoutGroup& group, RectTransform& node, const Rect& rect,
                                  int axis) {
  ++gArrangeCount;
  detail::NodeCache::Arranged& a = Node(node).arranged[axis];
  GroupFields(group, a.padding, a.childAlignment, a.flags);
  a.spacing = group.spacing;
  a.size = rect.size()[axis];
  const std::vector<RectTransform*>& children = Children(node);
  a.children.resize(children.size());
  // Sibling order, even when the group arranges in reverse, because StillArranged walks the list
  // the same way.
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    detail::NodeCache::Arranged::Child& c = a.children[i];
    c.rt = &child;
    ChildSizes(group, child, axis, c.min, c.preferred, c.flexible);
    c.anchorMin = child._anchorMin;
    c.anchorMax = child._anchorMax;
    c.pivot = child._pivot[axis];
    c.sizeDelta = child._sizeDelta[axis];
    c.anchoredPosition = child._anchoredPosition[axis];
  }
  a.valid = true;
}

// Keyed on gCheckedStamp instead of a pass's own stamp, so it also works for walks begun with
// CheckAgain. The reference points into the node's cache and its contents are replaced when the
// list is next rebuilt.
const std::vector<RectTransform*>& LayoutPass::ChildRects(RectTransform& rt) {
  detail::NodeCache& n = Node(rt);
  if (n.rectsStamp != gCheckedStamp || gCheckedStamp == 0) {
    n.childRects.clear();
    for (Transform* child : rt.T().children()) {
      if (RectTransform* c = RectTransform::Of(child->gameObject())) n.childRects.push_back(c);
    }
    n.rectsStamp = gCheckedStamp;
  }
  return n.childRects;
}

float LayoutPass::MinSize(RectTransform& rt, int axis) { return Measure(rt, axis).minSize[axis]; }
float LayoutPass::PreferredSize(RectTransform& rt, int axis) { return Measure(rt, axis).preferredSize[axis]; }
float LayoutPass::FlexibleSize(RectTransform& rt, int axis) { return Measure(rt, axis).flexibleSize[axis]; }

// Fills all three sizes for one axis, at most once per pass. The group's totals come first, a
// graphic can raise the preferred size, and a LayoutElement has the last word.
detail::NodeCache& LayoutPass::Measure(RectTransform& rt, int axis) {
  detail::NodeCache& n = Node(rt);
  if (n.sizeStamp[axis] == _stamp) return n;
  // Stamped before the work, so a nested request for the same node and axis returns at once
  // instead of recursing.
  n.sizeStamp[axis] = _stamp;
  float min = 0, preferred = 0, flexible = 0;
  if (n.layoutGroup == nullptr && n.graphic == nullptr && n.layoutElement == nullptr) {
    n.minSize[axis] = n.preferredSize[axis] = n.flexibleSize[axis] = 0;
    return n;
  }
  if (Live(n.layoutGroup) != nullptr && n.lineGroup != nullptr) MeasureGroup(rt, *n.lineGroup, axis, min, preferred, flexible);
  if (Graphic* graphic = Live(n.graphic)) {
    float p = 0;
    // Height is asked for at this pass's width when the node has one; without a Run, as in
    // LayoutUtility's queries, it has none.
    if (axis == 0) p = graphic->preferredWidth();
    else p = n.widthStamp == _stamp ? graphic->preferredHeightAt(n.width) : graphic->preferredHeight();
    preferred = std::max(preferred, p);
  }
  if (const LayoutElement* e = Live(n.layoutElement)) {
    const float m = axis == 0 ? e->minWidth : e->minHeight;
    const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // A negative value means not set. Others replace the result even downwards: a graphic's
    // preferred 120 with a preferredWidth of 80 gives 80, which a minWidth of 100 then lifts to
    // 100 below.
    if (m >= 0) min = m;
    if (p >= 0) preferred = p;
    if (f >= 0) flexible = f;
  }
  n.minSize[axis] = min;
  n.preferredSize[axis] = std::max(min, preferred);
  n.flexibleSize[axis] = flexible;
  n.sizeStamp[axis] = _stamp;
  return n;
}

void LayoutPass::ChildSizes(HorizontalOrVerticalLayoutGroup& group, RectTransform& child, int axis, float& min,
                            float& preferred, float& flexible) {
  const bool control = axis == 0 ? group.childControlWidth : group.childControlHeight;
  const bool expand = axis == 0 ? group.childForceExpandWidth : group.childForceExpandHeight;
  // An uncontrolled child keeps its sizeDelta, which equals its size once SetChildAlongAxis has
  // put both anchors on one corner.
  if (!control) {
    min = preferred = child._sizeDelta[axis];
    flexible = 0;
  } else {
    const detail::NodeCache& n = Measure(child, axis);
    min = n.minSize[axis];
    preferred = n.preferredSize[axis];
    flexible = n.flexibleSize[axis];
  }
  // Expanding gives each child at least one share of spare room: 0 becomes 1, while 3 stays 3.
  if (expand) flexible = std::max(flexible, 1.0f);
}

const std::vector<RectTransform*>& LayoutPass::Children(RectTransform& node) {
  detail::NodeCache& n = Node(node);
  if (n.childrenStamp != _stamp) {
    n.layoutChildren.clear();
    for (RectTransform* rt : ChildRects(node)) {
      // Inactive children and those whose enabled LayoutElement says ignoreLayout take no room and
      // are not moved by the group.
      if (!rt->gameObject().activeInHierarchy()) continue;
      const LayoutElement* e = Live(Node(*rt).layoutElement);
      if (e != nullptr && e->ignoreLayout) continue;
      n.layoutChildren.push_back(rt);
    }
    n.childrenStamp = _stamp;
  }
  return n.layoutChildren;
}

// Along the line sizes add up; across it the largest child decides. With padding 10 in total,
// spacing 5 and child minimums 30 and 50, the minimum is 10 + 35 + 55 - 5 = 95 along and 50 + 10 =
// 60 across.
void LayoutPass::MeasureGroup(RectTransform& node, HorizontalOrVerticalLayoutGroup& group, int axis, float& totalMin,
                              float& totalPreferred, float& totalFlexible) {
  detail::NodeCache& n = Node(node);
  if (n.groupStamp[axis] == _stamp) {
    totalMin = n.groupMin[axis];
    totalPreferred = n.groupPreferred[axis];
    totalFlexible = n.groupFlexible[axis];
    return;
  }
  const float padding = static_cast<float>(axis == 0 ? group.padding->horizontal() : group.padding->vertical());
  const bool across = group.isVertical() != (axis == 1);  // the axis the children are not lined up on
  totalMin = totalPreferred = padding;
  totalFlexible = 0;
  const std::vector<RectTransform*>& children = Children(node);
  for (RectTransform* child : children) {
    float min = 0, preferred = 0, flexible = 0;
    ChildSizes(group, *child, axis, min, preferred, flexible);
    if (across) {
      totalMin = std::max(totalMin, min + padding);
      totalPreferred = std::max(totalPreferred, preferred + padding);
      totalFlexible = std::max(totalFlexible, flexible);
    } else {
      totalMin += min + group.spacing;
      totalPreferred += preferred + group.spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds a spacing after every child, one too many. An empty group added none and stays
  // at its padding.
  if (!across && !children.empty()) {
    totalMin -= group.spacing;
    totalPreferred -= group.spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  n.groupMin[axis] = totalMin;
  n.groupPreferred[axis] = totalPreferred;
  n.groupFlexible[axis] = totalFlexible;
  n.groupStamp[axis] = _stamp;
}

void LayoutPass::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.Sync();
  // pos runs from the parent's left or top edge, while anchoredPosition locates the pivot and y
  // points up. With pos 10, size 40 and pivot 0.5, x gives 30 and y gives -30.
  const float at = axis == 0 ? pos + size * child._pivot[axis] : -pos - size * (1.0f - child._pivot[axis]);
  const Vector2 corner(0, 1);
  if (child._anchorMin == corner && child._anchorMax == corner && child._sizeDelta[axis] == size &&
      child._anchoredPosition[axis] == at) {
    return;
  }
  // Both anchor components are set even though one axis is placed, so the x pass already moves the
  // vertical anchors to the top.
  child._anchorMin = corner;
  child._anchorMax = corner;
  child._sizeDelta[axis] = size;
  child._anchoredPosition[axis] = at;
  ++LayoutEdits::stamp;
}

void LayoutPass::Arrange(HorizontalOrVerticalLayoutGroup& group, RectTransform& node, const Rect& rect, int axis) {
  float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
  MeasureGroup(node, group, axis, totalMin, totalPreferred, totalFlexible);
  const float size = rect.size()[axis];
  const bool control = axis == 0 ? group.childControlWidth : group.childControlHeight;
  const int anchor = static_cast<int>(group.childAlignment.value());
  // The alignment value counts through a 3 by 3 grid row by row: 5 gives column 2, so 1.0 (right),
  // and row 1, so 0.5 (middle).
  const float alignment = axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
  const float padding = static_cast<float>(axis == 0 ? group.padding->horizontal() : group.padding->vertical());
  const float leading = static_cast<float>(axis == 0 ? group.padding->left : group.padding->top);
  // With size 200, padding 10 on each side, 100 required and alignment 0.5, the start is 10 + (200
  // - 120) * 0.5 = 50.
  auto startOffset = [&](float requiredWithoutPadding) {
    return leading + (size - (requiredWithoutPadding + padding)) * alignment;
  };
  // Walked in place (backwards for reverseArrangement): measuring a child reads only its
  // own subtree's lists, never this one.
  const std::vector<RectTransform*>& children = Children(node);
  const size_t count = children.size();
  const bool reverse = group.reverseArrangement;
  auto childAt = [&](size_t i) -> RectTransform* { return children[reverse ? count - 1 - i : i]; };
  const bool across = group.isVertical() != (axis == 1);
  if (across) {
    const float inner = size - padding;
    for (size_t i = 0; i < count; ++i) {
      RectTransform* child = childAt(i);
      float min = 0, preferred = 0, flexible = 0;
      ChildSizes(group, *child, axis, min, preferred, flexible);
      // The inner max keeps the upper bound from falling below min, which std::clamp requires.
      // With size 200, inner 180, min 20 and preferred 100, a child gets 100, or 180 if flexible;
      // a min of 250 wins and overflows.
      const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      const float start = startOffset(required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float own = child->_sizeDelta[axis];
        SetChildAlongAxis(*child, axis, start + (required - own) * alignment, own);
      }
    }
    return;
  }
  float pos = leading;
  float perFlexible = 0;
  const float surplus = size - totalPreferred;
  if (surplus > 0) {
    // Spare room either shifts the whole line by the alignment or is shared out, not both. With
    // 100 to spare and flexible sizes 1 and 3, the children gain 25 and 75. Padding is subtracted
    // because startOffset adds it back.
    if (totalFlexible == 0) pos = startOffset(totalPreferred - padding);
    else perFlexible = surplus / totalFlexible;
  }
  // How far children grow from min towards preferred: totals of 100 and 200 in a size of 150 give
  // 0.5. Below the minimum it is 0 and the line overflows; equal totals would divide by zero.
  const float t = totalMin != totalPreferred ? Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin)) : 0.0f;
  for (size_t i = 0; i < count; ++i) {
    RectTransform* child = childAt(i);
    float min = 0, preferred = 0, flexible = 0;
    ChildSizes(group, *child, axis, min, preferred, flexible);
    const float childSize = Mathf::Lerp(min, preferred, t) + flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // The child keeps its size and is aligned inside its slot, but pos still moves on by the
      // full slot.
      const float own = child->_sizeDelta[axis];
      SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment, own);
    }
    pos += childSize + group.spacing;
  }
}

}  // namespace cantoss::ui

namespace cantoss::ui {

// Each query starts its own pass, so sizes are measured afresh instead of taken from an earlier
// one.
float LayoutUtility::GetMinSize(RectTransform& rect, int axis) { return ui::LayoutPass().MinSize(rect, axis); }
float LayoutUtility::GetPreferredSize(RectTransform& rect, int axis) {
  return ui::LayoutPass().PreferredSize(rect, axis);
}
float LayoutUtility::GetFlexibleSize(RectTransform& rect, int axis) { return ui::LayoutPass().FlexibleSize(rect, axis); }

// Settled branches are not skipped here, though a group whose arrangement still holds leaves its
// children alone. The parent's rect is taken as it is; the parent itself is not laid out.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  const RectTransform* parent = root.parentRectTransform();
  ui::LayoutPass().Run(root, parent != nullptr ? parent->rect() : Rect());
}

}  // namespace cantoss::ui
