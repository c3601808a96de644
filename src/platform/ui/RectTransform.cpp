/*
 * Turns anchors, pivot, size delta and anchored position into the Transform's local position, and
 * takes moves made directly on the Transform back into the anchored position. Sync does the
 * second, comparing the Transform with the position and parent remembered from last time; Write
 * does the first. A setter therefore runs Sync, changes its field, then calls Changed, which bumps
 * the layout stamp and repositions the nested RectTransforms. Sizes are not stored but derived
 * from the parent's rect.
 */
#include "platform/ui/RectTransform.h"

#include <typeinfo>

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/detail/NodeCache.h"

namespace cantoss::ui {

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Of(const GameObject& go) {
  // RectTransform is final and its type_info lives in this library, so comparing addresses
  // is exact; type_info's operator== would compare mangled names across libraries, which
  // is most of the layout pass's time when done per child.
  const std::type_info* mine = &typeid(RectTransform);
  for (const auto& owned : go.components()) {
    Component& c = *owned;
    // A component being destroyed is passed over, so Require can add a replacement beside it.
    if (&typeid(c) == mine && !c.isDestroying()) return static_cast<RectTransform*>(&c);
  }
  return nullptr;
}

RectTransform& RectTransform::Require(GameObject& go) {
  if (RectTransform* rt = Of(go)) return *rt;
  return go.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = T().parent();
  // Looks at the direct parent only. Under a parent without a RectTransform, ParentRect gives an
  // empty rect.
  return p != nullptr ? Of(p->gameObject()) : nullptr;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* p = parentRectTransform();
  return p != nullptr ? p->rect() : Rect();
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  // Anchors are fractions of the parent: 800 wide with anchors 0.25 to 0.75 and a size delta of
  // -20 gives 400 - 20 = 380. The rect is relative to the pivot, so with pivot 0.5 it starts at
  // -190.
  const Vector2 size = parentRect.size() * (_anchorMax - _anchorMin) + _sizeDelta;
  return Rect(Vector2(-_pivot.x * size.x, -_pivot.y * size.y), size);
}

// Climbs through the parents on each call; ApplyTree avoids that by handing the rect down.
Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Vector2 RectTransform::ReferencePoint(const Rect& parentRect) const {
  // The point between the anchors at the pivot's fraction, from which the anchored position is
  // measured: anchors 0.25 and 0.75 with pivot 0.5 give the parent's middle.
  const Vector2 reference = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  return parentRect.position() + parentRect.size() * reference;
}

Vector2 RectTransform::PivotPosition(const Rect& parentRect) const {
  return ReferencePoint(parentRect) + _anchoredPosition;
}

namespace {
uint64_t ParentId(const Transform& t) { return t.parent() != nullptr ? t.parent()->GetInstanceID() : 0; }
}  // namespace

// Const because getters need it as well; the fields it updates are bookkeeping and the anchored
// position.
void RectTransform::Sync() const {
  const Vector3& local = T().localPosition();
  const Vector2 now(local.x, local.y);
  const uint64_t parent = ParentId(T());
  // The first time there is nothing to compare with, so the anchored position stands and the
  // Transform's place is only noted.
  if (!_synced) {
    _written = now;
    _writtenParent = parent;
    _synced = true;
    return;
  }
  if (parent != _writtenParent) {
    // A new parent: where the Transform now is, measured from the new anchors.
    _anchoredPosition = now - ReferencePoint(ParentRect());
  } else if (now != _written) {
    // Under the same parent the difference is enough: a Transform moved by 5 moves the anchored
    // position by 5.
    _anchoredPosition += now - _written;
  }
  _written = now;
  _writtenParent = parent;
}

void RectTransform::Write(const Rect& parentRect) {
  // First takes in a move made on the Transform, which would otherwise be overwritten below.
  Sync();
  const Vector2 p = PivotPosition(parentRect);
  if (p == _written) return;
  // A move is no layout edit: the UI follows every element's Transform, and the frame's
  // check tells a move the layout must answer (a canvas, a group's child) from a free one.
  const Vector3& local = T().localPosition();
  T().SetLocalPosition(Vector3(p.x, p.y, local.z));
  // Remembered so that the next Sync does not take this write for an outside move.
  _written = p;
}

void RectTransform::ApplyTree(const Rect& parentRect) {
  Write(parentRect);
  const Rect own = RectIn(parentRect);
  // A child without a RectTransform ends the descent there; what lies below it is not visited.
  for (Transform* child : T().children()) {
    if (RectTransform* rt = Of(child->gameObject())) rt->ApplyTree(own);
  }
}

void RectTransform::Awake() {
  if (Canvas* canvas = gameObject().GetComponent<Canvas>()) {
    canvas->PlaceOnScreen();
    // A root canvas is placed by the canvas itself, so its anchors must not move it; a nested
    // canvas goes on to be written like any other element.
    if (canvas->isRootCanvas()) return;
  }
  Write(ParentRect());
}

void RectTransform::OnEnable() {
  ++LayoutEdits::stamp;
  UiSystem::Get().Follow(T());
}

void RectTransform::OnDisable() { ++LayoutEdits::stamp; }

void RectTransform::Changed() {
  ++LayoutEdits::stamp;
  ApplyTree(ParentRect());
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Has to come before the change: after a change of parent, Sync measures from the anchors and
  // pivot, and needs the old ones. The same holds for the setters below.
  Sync();
  _anchorMin = v;
  Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  _anchorMax = v;
  Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  _anchorMin = min;
  _anchorMax = max;
  Changed();
}

void RectTransform::SetPivot(Vector2 v) {
  Sync();
  _pivot = v;
  Changed();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();
  _anchoredPosition = v;
  // No stamp and no walk over the children: a move changes no size, and the children's local
  // positions are relative to this pivot.
  Write(ParentRect());
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  _sizeDelta = v;
  Changed();
}

// With an anchored position of 20, a size delta of 100 and pivot 0.5, the offsets are -30 and 70.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (Vector2::one() - _pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
  // offsetMin runs Sync by way of anchoredPosition. The two changes then keep the opposite corner
  // still: in the example above a delta of 10 gives size 90 and position 25, so the offsets become
  // -20 and 70.
  const Vector2 delta = v - offsetMin();
  _sizeDelta -= delta;
  _anchoredPosition += delta * (Vector2::one() - _pivot);
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 delta = v - offsetMax();
  _sizeDelta += delta;
  _anchoredPosition += delta * _pivot;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(RectTransformAxis axis, float size) {
  Sync();
  // The axis serves as a vector index, so the enum's values have to stay 0 for x and 1 for y.
  const int a = static_cast<int>(axis);
  const Vector2 parentSize = ParentRect().size();
  // RectIn solved for the size delta: 300 wide in a parent of 800 with anchors 0 to 1 needs -500.
  _sizeDelta[a] = size - parentSize[a] * (_anchorMax[a] - _anchorMin[a]);
  Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectTransformEdge edge, float inset, float size) {
  Sync();
  const int a = (edge == RectTransformEdge::Top || edge == RectTransformEdge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == RectTransformEdge::Top || edge == RectTransformEdge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  _anchorMin[a] = anchor;
  _anchorMax[a] = anchor;
  _sizeDelta[a] = size;
  // Inset 10, size 100 and pivot 0.5 put the pivot 60 inside the edge: +60 from left or bottom,
  // -60 from right or top.
  _anchoredPosition[a] = fromEnd ? -inset - size * (1.0f - _pivot[a]) : inset + size * _pivot[a];
  Changed();
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
  const Rect r = rect();
  // Bottom-left first, then clockwise; callers may index by this order.
  corners[0] = Vector3(r.xMin(), r.yMin(), 0);
  corners[1] = Vector3(r.xMin(), r.yMax(), 0);
  corners[2] = Vector3(r.xMax(), r.yMax(), 0);
  corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  GetLocalCorners(corners);
  // The local corners are relative to the pivot, which is the Transform's origin, so its matrix
  // takes them straight to the world.
  const Matrix4x4& m = transform().localToWorldMatrix();
  for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

// Nested so that it can reach the private fields. It names fields, not setters, so a value stored
// through them runs neither Sync nor Changed.
struct RectTransform::Registration {
  static void Describe(TypeBuilder<RectTransform>& t) {
    t.Base<Component>();
    t.Field("anchorMin", &RectTransform::_anchorMin);
    t.Field("anchorMax", &RectTransform::_anchorMax);
    t.Field("pivot", &RectTransform::_pivot);
    t.Field("anchoredPosition", &RectTransform::_anchoredPosition);
    t.Field("sizeDelta", &RectTransform::_sizeDelta);
  }
};

CANTOSS_TYPE(RectTransform) { RectTransform::Registration::Describe(t); }

}  // namespace cantoss::ui
