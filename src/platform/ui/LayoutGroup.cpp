/*
 * Chooses the children a layout group works on, ties the layout components to the UI system and
 * describes their fields for registration. Groups and content size fitters sign on as drivers
 * while enabled; a LayoutElement drives nothing and only bumps the layout stamp. Each registered
 * type names its base, so shared fields are listed once, on the class that declares them.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace cantoss::ui {

// Builds a new list of borrowed pointers on each call, so it reflects the children as they are now
// and should not be kept across changes to the hierarchy.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeInHierarchy()) continue;
    RectTransform* rt = RectTransform::Of(go);
    if (rt == nullptr) continue;
    const LayoutElement* e = go.GetComponent<LayoutElement>();
    // A disabled LayoutElement has no say, so its child is placed even with ignoreLayout set.
    if (e != nullptr && e->enabled() && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

CANTOSS_TYPE(RectOffset) {
  t.Field("left", &RectOffset::left);
  t.Field("right", &RectOffset::right);
  t.Field("top", &RectOffset::top);
  t.Field("bottom", &RectOffset::bottom);
}

// The frame's layout walks only the branches that hold a driver (see UiSystem::AddDriver).
void LayoutGroup::OnEnable() { ui::UiSystem::Get().AddDriver(*this); }
void LayoutGroup::OnDisable() {
  // The lookup may find no UI system, and then there is no driver list to leave.
  if (auto* system = Engine::Current().FindSystem<ui::UiSystem>()) system->RemoveDriver(*this);
}
// Switching the element on or off changes which sizes and children count without writing any
// LayoutField, so the stamp has to be bumped by hand.
void LayoutElement::OnEnable() { ++LayoutEdits::stamp; }
void LayoutElement::OnDisable() { ++LayoutEdits::stamp; }
// A fitter is a driver like a group, so a branch that holds only a fitter is walked too.
void ContentSizeFitter::OnEnable() { ui::UiSystem::Get().AddDriver(*this); }
void ContentSizeFitter::OnDisable() {
  if (auto* system = Engine::Current().FindSystem<ui::UiSystem>()) system->RemoveDriver(*this);
}

CANTOSS_TYPE(LayoutGroup) {
  t.Base<Component>();
  // The values run row by row, three to a row: LowerCenter, 7, is row 7 / 3 = 2 and column 7 % 3 =
  // 1.
  t.Enum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                      {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
  t.Field("padding", &LayoutGroup::padding);
  t.Field("childAlignment", &LayoutGroup::childAlignment);
}

CANTOSS_TYPE(HorizontalOrVerticalLayoutGroup) {
  t.Base<LayoutGroup>();
  t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

// The row and the column add no fields of their own; they share the base's and differ through
// isVertical.
CANTOSS_TYPE(HorizontalLayoutGroup) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
CANTOSS_TYPE(VerticalLayoutGroup) { t.Base<HorizontalOrVerticalLayoutGroup>(); }

CANTOSS_TYPE(LayoutElement) {
  t.Base<Component>();
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
  t.Field("minWidth", &LayoutElement::minWidth);
  t.Field("minHeight", &LayoutElement::minHeight);
  t.Field("preferredWidth", &LayoutElement::preferredWidth);
  t.Field("preferredHeight", &LayoutElement::preferredHeight);
  t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
  t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

CANTOSS_TYPE(ContentSizeFitter) {
  t.Base<Component>();
  t.Enum<FitMode>({{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace cantoss::ui
