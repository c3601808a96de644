#include "platform/ui/CanvasGroup.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

CanvasGroup::State CanvasGroup::Combine(const CanvasGroup* g, const State& above) {
  if (g == nullptr || !g->enabled() || g->isDestroying()) return above;
  const float a = Mathf::Clamp01(g->alpha);
  if (g->ignoreParentGroups) return {a, g->interactable, g->blocksRaycasts};
  return {above.alpha * a, above.interactable && g->interactable, above.blocksRaycasts && g->blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& go) {
  State s;
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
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

}  // namespace cantoss
