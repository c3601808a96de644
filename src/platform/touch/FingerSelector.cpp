/*
 * Turns finger presses into selections by casting rays into the scene. OnFingerDown either selects
 * what it finds at once or, with a drag threshold, parks it in _pending until OnFingerUpdate sees
 * enough movement. The selection itself is made by FingerSelectable::Select, which calls back into
 * Selected, as its end calls back into Deselected; these two maintain _selected, oldest first, and
 * raise this component's events.
 */
#include "platform/touch/FingerSelector.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/CameraRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/physics3d/Collider.h"
#include "platform/touch/Input.h"

namespace cantoss::touch {

FingerSelectable* FingerSelector::SelectableAlong(Vector2 screenPosition) const {
  const Ray ray = camera::CameraRig::Main().ScreenPointToRay(screenPosition);
  physics3d::RaycastHit hit;
  using physics3d::QueryTriggerInteraction;
  const auto triggers = hitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
  if (!physics3d::Physics::Raycast(ray, hit, maxDistance, layerMask, triggers) || hit.collider == nullptr) {
    return nullptr;
  }
  FingerSelectable* selectable = hit.collider->gameObject().GetComponentInParent<FingerSelectable>();
  // A disabled selectable makes the ray a miss; no other one further up the hierarchy is tried.
  return selectable != nullptr && selectable->isActiveAndEnabled() ? selectable : nullptr;
}

// Six rings, the k-th with 8k rays: in a 540 x 960 window with the radius at 0.04 the rings
// lie 3.6 pixels apart and the rays on each about 2.8 pixels, closer than the smallest
// prize shows. Each ring is turned half a step against the one inside it to fill the gaps.
FingerSelectable* FingerSelector::FindSelectable(Vector2 screenPosition) const {
  if (FingerSelectable* direct = SelectableAlong(screenPosition)) return direct;
  // Written as a negation so that a NaN radius stops here too.
  if (!(pickRadius > 0)) return nullptr;
  const Vector2 screen = camera::CameraRig::Main().screenSize();
  const float radius = pickRadius * std::min(screen.x, screen.y);
  constexpr int kRings = 6;
  for (int ring = 1; ring <= kRings; ++ring) {
    const int rays = 8 * ring;
    const float r = radius * static_cast<float>(ring) / kRings;
    // Ring 1 has 8 rays 45 degrees apart, starting at 0; ring 2 has 16 rays 22.5 degrees apart,
    // starting at 11.25.
    const float turn = ring % 2 == 0 ? 0.5f : 0.0f;
    for (int i = 0; i < rays; ++i) {
      const float angle = 2.0f * Mathf::PI * (static_cast<float>(i) + turn) / static_cast<float>(rays);
      const Vector2 at = screenPosition + Vector2(std::cos(angle), std::sin(angle)) * r;
      if (FingerSelectable* near = SelectableAlong(at)) return near;
    }
  }
  return nullptr;
}

FingerSelectable* FingerSelector::SelectUnder(Finger& finger) {
  FingerSelectable* selectable = FindSelectable(finger.screenPosition());
  if (selectable == nullptr) {
    onNothing.Invoke(&finger);
    return nullptr;
  }
  Select(*selectable, &finger);
  return selectable;
}

void FingerSelector::Select(FingerSelectable& selectable, Finger* finger) {
  // An object that is already selected only gains a finger and takes no new place, so nothing is
  // let go for it.
  if (!selectable.isSelected() && maxSelectables > 0) {
    // Let go of the oldest first, so listeners never see more than the limit held.
    std::vector<FingerSelectable*> held = selectables();
    // Leaves one place free: with a limit of 2 and 2 held, only the oldest goes; with 3 held,
    // after the limit was lowered, the two oldest go.
    for (size_t i = 0; i + static_cast<size_t>(maxSelectables) <= held.size(); ++i) held[i]->Deselect();
  }
  selectable.Select(finger, this);
}

void FingerSelector::DeselectAll() {
  // The loop runs over the copy that selectables() returns, because each Deselect comes back
  // through Deselected and erases from _selected.
  for (FingerSelectable* s : selectables()) s->Deselect();
}

std::vector<FingerSelectable*> FingerSelector::selectables() const {
  std::vector<FingerSelectable*> out;
  for (const Ref<FingerSelectable>& s : _selected) {
    FingerSelectable* selectable = s.get();
    // While an object's own onDeselected listeners run, its entry is still in _selected but its
    // flag is already false, so the flag decides.
    if (selectable != nullptr && selectable->isSelected()) out.push_back(selectable);
  }
  return out;
}

void FingerSelector::Selected(FingerSelectable& selectable) {
  _selected.push_back(Ref<FingerSelectable>(selectable));
  onSelected.Invoke(&selectable);
}

void FingerSelector::Deselected(FingerSelectable& selectable) {
  // Entries whose object no longer exists are dropped along the way.
  std::erase_if(_selected, [&](const Ref<FingerSelectable>& s) { return !s || s.get() == &selectable; });
  onDeselected.Invoke(&selectable);
}

void FingerSelector::OnFingerDown(Finger* finger) {
  if (finger == nullptr || (ignoreStartedOverGui && finger->startedOverGui())) return;
  if (selectionDragThreshold <= 0.0f) {
    SelectUnder(*finger);
    return;
  }
  // Drops entries whose finger is gone, since OnFingerUpdate can no longer match them to anything.
  std::erase_if(_pending, [](const PendingSelection& p) { return !p.finger; });
  // What is under the finger now is what a drag from here will pick up.
  FingerSelectable* selectable = FindSelectable(finger->screenPosition());
  if (selectable == nullptr) {
    onNothing.Invoke(finger);
    return;
  }
  _pending.push_back({Ref<Finger>(finger), Ref<FingerSelectable>(selectable)});
}

void FingerSelector::OnFingerUpdate(Finger* finger) {
  if (finger == nullptr || _pending.empty()) return;
  auto it = std::find_if(_pending.begin(), _pending.end(), [&](const PendingSelection& p) { return p.finger.get() == finger; });
  if (it == _pending.end()) return;
  // Tested before the distance, so a finger that passes the threshold in the very frame it lifts
  // still selects nothing.
  if (!finger->isDown()) {
    _pending.erase(it);
    return;
  }
  // In a 960-pixel-high window 0.02 gives 19.2 pixels. The distance is the straight line from the
  // start, so a finger that wanders and comes back has not moved far.
  const float threshold = selectionDragThreshold * camera::CameraRig::Main().screenSize().y;
  if (finger->swipeScreenDelta().magnitude() < threshold) return;
  FingerSelectable* selectable = it->selectable.get();
  // The entry goes before Select runs, since listeners called from there may change _pending, for
  // example by disabling this selector. The pointer has to be read first, as erasing invalidates
  // the iterator.
  _pending.erase(it);
  if (selectable != nullptr && selectable->isActiveAndEnabled()) Select(*selectable, finger);
}

void FingerSelector::OnEnable() {
  Input& input = Input::Current();
  input.onFingerDown.AddListener(this, &FingerSelector::OnFingerDown);
  input.onFingerUpdate.AddListener(this, &FingerSelector::OnFingerUpdate);
}

void FingerSelector::OnDisable() {
  // A finger still down from before must not select anything when the selector is switched on
  // again.
  _pending.clear();
  if (Input* input = Engine::Current().FindSystem<Input>()) {
    input->onFingerDown.RemoveListener(this, &FingerSelector::OnFingerDown);
    input->onFingerUpdate.RemoveListener(this, &FingerSelector::OnFingerUpdate);
  }
}

CANTOSS_TYPE(FingerSelector) {
  t.Base<Component>();
  t.FullName("cantoss.touch.FingerSelector");
  t.Field("layerMask", &FingerSelector::layerMask);
  t.Field("maxDistance", &FingerSelector::maxDistance);
  t.Field("hitTriggers", &FingerSelector::hitTriggers);
  t.Field("ignoreStartedOverGui", &FingerSelector::ignoreStartedOverGui);
  t.Field("pickRadius", &FingerSelector::pickRadius);
  t.Field("maxSelectables", &FingerSelector::maxSelectables);
  t.Field("selectionDragThreshold", &FingerSelector::selectionDragThreshold);
  t.Field("onSelected", &FingerSelector::onSelected);
  t.Field("onDeselected", &FingerSelector::onDeselected);
  t.Field("onNothing", &FingerSelector::onNothing);
  t.Method("DeselectAll", &FingerSelector::DeselectAll);
}

}  // namespace cantoss::touch
