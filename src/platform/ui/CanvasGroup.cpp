#include "platform/ui/CanvasGroup.h"

#include <typeinfo>

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"

namespace cantoss::ui {

CanvasGroup::State CanvasGroup::Combine(const CanvasGroup* g, const State& above) {
  if (g == nullptr || !g->enabled() || g->isDestroying()) return above;
  const float a = Mathf::Clamp01(g->alpha);
  if (g->ignoreParentGroups) return {a, g->interactable, g->blocksRaycasts};
  return {above.alpha * a, above.interactable && g->interactable, above.blocksRaycasts && g->blocksRaycasts};
}

namespace {
// GetComponent<CanvasGroup>(), for a final class: a component is one exactly when its type
// is, a test much cheaper than a dynamic_cast of every component of every ancestor (each
// selectable asks Resolve every frame it is drawn).
const CanvasGroup* GroupOn(const GameObject& go) {
  for (const auto& owned : go.components()) {
    const Component& c = *owned;
    if (!c.isDestroying() && typeid(c) == typeid(CanvasGroup)) return static_cast<const CanvasGroup*>(&c);
  }
  return nullptr;
}
}  // namespace

CanvasGroup::State CanvasGroup::Resolve(const GameObject& go) {
  State s;
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
    const CanvasGroup* g = GroupOn(t->gameObject());
    if (g == nullptr || !g->enabled()) continue;
    const float a = Mathf::Clamp01(g->alpha);
    s.alpha *= a;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    if (g->ignoreParentGroups) break;
  }
  return s;
}

CANTOSS_TYPE(CanvasGroup) {
  t.Base<Component>();
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace cantoss::ui
