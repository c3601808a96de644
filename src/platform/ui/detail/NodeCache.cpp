/*
 * Finds the UI components of one object and keeps plain pointers to them, so a layout pass need
 * not search the component list each time. Stale is the cheap test and Refresh the full rebuild,
 * which also voids the measured sizes and arrangements that depended on the old components.
 */
#include "platform/ui/detail/NodeCache.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"

namespace cantoss::ui::detail {

// The object must have at least one component, since back() is read. Swapping the last component
// for another keeps the count but changes the id.
bool NodeCache::Stale(const GameObject& go) const {
  const auto& list = go.components();
  return list.size() != componentCount || list.back()->GetInstanceID() != newestId;
}

void NodeCache::Refresh(const GameObject& go) {
  const auto& list = go.components();
  componentCount = list.size();
  newestId = list.back()->GetInstanceID();
  canvas = nullptr;
  group = nullptr;
  graphic = nullptr;
  layoutGroup = nullptr;
  lineGroup = nullptr;
  layoutElement = nullptr;
  fitter = nullptr;
  selectable = nullptr;
  slider = nullptr;
  effects.clear();
  sizeStamp[0] = sizeStamp[1] = 0;
  childrenStamp = 0;
  rectsStamp = 0;
  widthStamp = 0;
  groupStamp[0] = groupStamp[1] = 0;
  arranged[0].valid = arranged[1].valid = false;
  // The earliest component of each type wins, and one component may fill several slots.
  auto first = [](auto*& slot, Component* c) {
    using T = std::remove_reference_t<decltype(*slot)>;
    if (slot == nullptr) slot = dynamic_cast<T*>(c);
  };
  for (const auto& owned : list) {
    Component* c = owned.get();
    first(canvas, c);
    first(group, c);
    first(graphic, c);
    first(layoutGroup, c);
    first(layoutElement, c);
    first(fitter, c);
    first(selectable, c);
    first(slider, c);
    if (auto* s = dynamic_cast<Shadow*>(c)) effects.push_back(s);
  }
  lineGroup = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(layoutGroup);
}

}  // namespace cantoss::ui::detail
