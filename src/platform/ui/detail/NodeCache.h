#pragma once
// What the UI system needs from each UI object, found once and found again only when the
// object's component list changes (a count and the newest component's id tell). Pointers
// are checked for enabled / being destroyed where they are used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace cantoss {
class GameObject;
}  // namespace cantoss

namespace cantoss::ui {
class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class HorizontalOrVerticalLayoutGroup;
class RectTransform;
class LayoutElement;
class ContentSizeFitter;
class Selectable;
class Slider;
class Shadow;
}  // namespace cantoss::ui

namespace cantoss::ui::detail {

struct NodeCache {
  size_t componentCount = static_cast<size_t>(-1);
  uint64_t newestId = 0;
  uint64_t checkedStamp = 0;  // the layout pass that last checked it is current

  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  Graphic* graphic = nullptr;
  LayoutGroup* layoutGroup = nullptr;
  HorizontalOrVerticalLayoutGroup* lineGroup = nullptr;  // layoutGroup, when it is one
  LayoutElement* layoutElement = nullptr;
  ContentSizeFitter* fitter = nullptr;
  Selectable* selectable = nullptr;
  Slider* slider = nullptr;
  std::vector<Shadow*> effects;

  // Every child object's RectTransform, in sibling order, found once per pass (inactive
  // ones included: callers skip them).
  uint64_t rectsStamp = 0;
  std::vector<RectTransform*> childRects;
  // The width the pass gave the rect (a label's height depends on it).
  uint64_t widthStamp = 0;
  float width = 0;
  // A line group's totals over its children, per axis.
  uint64_t groupStamp[2] = {0, 0};
  float groupMin[2] = {0, 0}, groupPreferred[2] = {0, 0}, groupFlexible[2] = {0, 0};

  // The children a layout group on this object places, found once per pass.
  uint64_t childrenStamp = 0;
  std::vector<RectTransform*> layoutChildren;

  // Layout sizes of one pass, per axis.
  uint64_t sizeStamp[2] = {0, 0};
  float minSize[2] = {0, 0};
  float preferredSize[2] = {0, 0};
  float flexibleSize[2] = {0, 0};

  // What a pass placed the node from, per axis: its parent's rect and its own fields as the
  // pass left them. A later frame pass that finds the same, in a branch with no layout
  // driver (see UiSystem::AddDriver), knows the branch is where the pass would put it.
  struct Placed {
    bool valid = false;
    Rect parentRect;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector2 written;  // the Transform's local x, y the pass left (along y: after writing it)
  };
  Placed placed[2];
  // The frame pass that found a layout driver at or below the node.
  uint64_t driverStamp = 0;

  // What a line group on this node last arranged its children from, per axis, and where it
  // left them: the same group fields, size and children sizes give the same placement, so
  // a pass that finds all of it again (and the children still where they were put) leaves
  // them alone.
  struct Arranged {
    struct Child {
      RectTransform* rt = nullptr;
      float min = 0, preferred = 0, flexible = 0;
      Vector2 anchorMin, anchorMax;
      float pivot = 0, sizeDelta = 0, anchoredPosition = 0;  // along the axis
    };
    bool valid = false;
    int padding[4] = {0, 0, 0, 0};
    int childAlignment = 0;
    float spacing = 0, size = 0;
    bool flags[5] = {false, false, false, false, false};
    std::vector<Child> children;
  };
  Arranged arranged[2];

  bool Stale(const GameObject& go) const;
  void Refresh(const GameObject& go);
};

}  // namespace cantoss::ui::detail
