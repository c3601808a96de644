// Pointer routing of the UI system (the rules are at the top of UiSystem.h).
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UiSystem.h"

namespace cantoss::ui {

namespace {

// The nearest enabled component implementing I at or above go.
template <class I>
Component* FindHandler(GameObject* go) {
  for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent()) {
    GameObject& o = t->gameObject();
    // An inactive object is passed over but the climb goes on, so a handler on an active ancestor
    // can still be found.
    if (!o.activeInHierarchy()) continue;
    for (const auto& c : o.components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr) return c.get();
    }
  }
  return nullptr;
}

// The handler behind a kept component, while it is still there and enabled.
template <class I>
I* As(const Ref<Component>& ref) {
  // Checked again right before each call, because a handler that ran earlier in the same event may
  // have destroyed or disabled this one.
  Component* c = ref.get();
  return (c != nullptr && c->isActiveAndEnabled()) ? dynamic_cast<I*>(c) : nullptr;
}

Ref<GameObject> ObjectOf(Component* c) { return c != nullptr ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>(); }

}  // namespace

void UiSystem::PointerDown(int pointerId, Vector2 screen) {
  // A down for an id that is still held first ends the old press, with its up and end drag but no
  // click. Otherwise the new entry would overwrite it and its handlers would never hear of the
  // release.
  if (_pointers.count(pointerId) != 0) PointerCancel(pointerId);
  Pointer p;
  p.data.pointerId = pointerId;
  p.data.position = p.data.pressPosition = screen;
  Graphic* hit = Raycast(screen);
  Component* down = nullptr;
  if (hit != nullptr) {
    GameObject* go = &hit->gameObject();
    p.overUi = true;
    p.data.pointerEnter = Ref<GameObject>(go);
    down = FindHandler<IPointerDownHandler>(go);
    // The down handler wins over the click handler. With a down handler on a child and a click
    // handler only on its parent, pointerPress is the child, and PointerUp then finds no matching
    // click object.
    Component* press = down != nullptr ? down : FindHandler<IPointerClickHandler>(go);
    p.press = Ref<Component>(press);
    p.data.pointerPress = ObjectOf(press);
    Component* drag = FindHandler<IDragHandler>(go);
    p.drag = Ref<Component>(drag);
    p.data.pointerDrag = ObjectOf(drag);
    p.eligibleForClick = true;
  }
  PointerEventData data = p.data;
  // Stored even when nothing was hit, with overUi false, so later moves and the up find an entry
  // but reach no handler.
  _pointers[pointerId] = std::move(p);
  // Handlers may press, lift or destroy anything, this pointer included: they get a copy.
  if (auto* h = dynamic_cast<IPointerDownHandler*>(down)) h->OnPointerDown(data);
}

void UiSystem::PointerMove(int pointerId, Vector2 screen) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  Pointer& p = it->second;
  // The delta is taken from the last position, so it must be computed before position is
  // overwritten; the drag threshold is measured from pressPosition instead.
  p.data.delta = screen - p.data.position;
  p.data.position = screen;
  // A press at (100, 100) moved to (106, 108) has gone exactly 10 pixels, which begins the drag.
  // Without a drag handler dragging stays false, however far the pointer goes.
  if (!p.data.dragging && p.drag && (screen - p.data.pressPosition).magnitude() >= kDragThreshold) {
    p.data.dragging = true;
    Ref<Component> releasedPress;
    // The press is cleared here, before its up is sent below, so Finish finds nothing left and the
    // object gets a single up. When one object takes both press and drag, it keeps the press and
    // may still be clicked after the drag.
    if (p.data.pointerPress.get() != p.data.pointerDrag.get()) {
      releasedPress = p.press;
      p.press.reset();
      p.data.pointerPress.reset();
      p.eligibleForClick = false;
    }
    PointerEventData data = p.data;
    const Ref<Component> drag = p.drag;
    if (auto* up = As<IPointerUpHandler>(releasedPress)) up->OnPointerUp(data);
    if (auto* begin = As<IBeginDragHandler>(drag)) begin->OnBeginDrag(data);
    // The up and begin handlers may have lifted or cancelled this pointer, which leaves p
    // dangling, so the entry is looked up afresh.
    it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
  }
  if (!it->second.data.dragging) return;
  // The move that begins a drag also reaches here, so OnBeginDrag is followed at once by the first
  // OnDrag.
  PointerEventData data = it->second.data;
  if (auto* h = As<IDragHandler>(it->second.drag)) h->OnDrag(data);
}

void UiSystem::PointerUp(int pointerId, Vector2 screen) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  // Taken out of the map before any handler runs: a handler that asks about this id sees it
  // lifted, and one that presses it again starts a new entry which is not erased here.
  Pointer p = std::move(it->second);
  _pointers.erase(it);
  p.data.delta = screen - p.data.position;
  p.data.position = screen;
  Graphic* hit = Raycast(screen);
  p.data.pointerEnter = hit != nullptr ? Ref<GameObject>(&hit->gameObject()) : Ref<GameObject>();
  Component* click = nullptr;
  if (p.eligibleForClick && hit != nullptr) {
    click = FindHandler<IPointerClickHandler>(&hit->gameObject());
    // Objects are compared, not components, so the click handler may be a different component of
    // the pressed object.
    if (click == nullptr || &click->gameObject() != p.data.pointerPress.get()) click = nullptr;
  }
  // The click target is chosen before the up is sent but held by Ref, so an up handler that
  // destroys or disables it stops the click. The order is up, click, end drag.
  const Ref<Component> clickRef(click);
  Finish(p);
  PointerEventData data = p.data;
  if (auto* h = As<IPointerClickHandler>(clickRef)) h->OnPointerClick(data);
  if (p.data.dragging) {
    if (auto* end = As<IEndDragHandler>(p.drag)) end->OnEndDrag(data);
  }
}

void UiSystem::PointerCancel(int pointerId) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  Pointer p = std::move(it->second);
  _pointers.erase(it);
  Finish(p);
  PointerEventData data = p.data;
  if (p.data.dragging) {
    if (auto* end = As<IEndDragHandler>(p.drag)) end->OnEndDrag(data);
  }
}

void UiSystem::Finish(Pointer& p) {
  PointerEventData data = p.data;
  if (auto* up = As<IPointerUpHandler>(p.press)) up->OnPointerUp(data);
}

// Decided by where the pointer went down: it stays true while the pointer moves off the UI, until
// an up or cancel removes the entry.
bool UiSystem::IsPointerCaptured(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.overUi;
}

namespace PointerInput {

void PointerDown(int pointerId, Vector2 screen) {
  if (Engine* e = Engine::TryCurrent()) e->GetSystem<UiSystem>().PointerDown(pointerId, screen);
}
void PointerMove(int pointerId, Vector2 screen) {
  if (Engine* e = Engine::TryCurrent()) e->GetSystem<UiSystem>().PointerMove(pointerId, screen);
}
void PointerUp(int pointerId, Vector2 screen) {
  if (Engine* e = Engine::TryCurrent()) e->GetSystem<UiSystem>().PointerUp(pointerId, screen);
}
void PointerCancel(int pointerId) {
  if (Engine* e = Engine::TryCurrent()) e->GetSystem<UiSystem>().PointerCancel(pointerId);
}
bool IsPointerOverUi(Vector2 screen) {
  Engine* e = Engine::TryCurrent();
  return e != nullptr && e->GetSystem<UiSystem>().IsPointerOverUi(screen);
}
bool IsPointerCaptured(int pointerId) {
  Engine* e = Engine::TryCurrent();
  return e != nullptr && e->GetSystem<UiSystem>().IsPointerCaptured(pointerId);
}
// With no move in between, no drag can begin.
void Tap(Vector2 screen, int pointerId) {
  PointerDown(pointerId, screen);
  PointerUp(pointerId, screen);
}

}  // namespace PointerInput

}  // namespace cantoss::ui
