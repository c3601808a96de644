#pragma once
// RectTransform: the rectangle of a UI element, placed inside its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta. It sits beside the object's
// Transform and writes the Transform's local x and y (z, rotation and scale stay the
// Transform's own), so world positions, TransformPoint and the engine's hierarchy all see
// where the element is. Units are canvas units: 1080 across the screen at the reference
// resolution (see Canvas.h); on a screen-space canvas world positions are screen pixels.
//
//   anchorMin, anchorMax  0..1 of the parent's rect; equal anchors pin a point, different
//                         ones stretch the element with the parent
//   pivot                 0..1 of this rect; the point that the Transform's position is,
//                         that rotation and scale turn around
//   anchoredPosition      the pivot's offset from the anchor point (the anchors' rectangle
//                         at the pivot's fraction)
//   sizeDelta             the size beyond the anchors' rectangle: the size itself when the
//                         anchors meet
//
// Setters place the Transform at once (and the elements below, by their anchors). Layout
// groups and content size fitters run in the UI system's pass, after LateUpdate; what
// they drive reads its new size from then on. Moving the Transform directly (a tween of
// its position, SetParent keeping the world position) moves the anchored position with it.
// An object's own "position" in scene data is replaced by its anchored position.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/ui/detail/NodeCache.h"

namespace cantoss::ui {

class UiSystem;
class LayoutPass;

enum class RectTransformAxis { Horizontal = 0, Vertical = 1 };
enum class RectTransformEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform final : public Component {
 public:
  RectTransform();
  ~RectTransform() override;

  const Vector2& anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v);
  const Vector2& anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  const Vector2& pivot() const { return _pivot; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  const Vector2& sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 v);
  // The lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space: the pivot is the origin, so x = -pivot.x * width.
  Rect rect() const;
  // Makes the size along axis `size` whatever the parent's size, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectTransformAxis axis, float size);
  // Anchors to one edge of the parent, inset from it by `inset`, with that size.
  void SetInsetAndSizeFromParentEdge(RectTransformEdge edge, float inset, float size);

  // Corners in order bottom-left, top-left, top-right, bottom-right: local (pivot-relative)
  // and world (screen pixels on a screen-space canvas).
  void GetLocalCorners(Vector3 (&corners)[4]) const;
  void GetWorldCorners(Vector3 (&corners)[4]) const;

  // The RectTransform of the parent object, or nullptr.
  RectTransform* parentRectTransform() const;
  // The RectTransform on go, without a cast per component.
  static RectTransform* Of(const GameObject& go);
  // The one on go, added when it has none.
  static RectTransform& Require(GameObject& go);

  struct Registration;

 public:
  // Places the Transform by the anchors at once, so code that runs before the first
  // layout pass already reads the element's world position.
  void Awake() override;
  // The UI follows the Transform while enabled (a move lays the UI out again).
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ui::UiSystem;
  friend class ui::LayoutPass;
  friend class Canvas;

  Rect ParentRect() const;
  Rect RectIn(const Rect& parentRect) const;
  Vector2 PivotPosition(const Rect& parentRect) const;
  Vector2 ReferencePoint(const Rect& parentRect) const;
  // Folds a change someone made to the Transform's local position into the anchored position.
  void Sync() const;
  // Writes the Transform's local position for this parent rect.
  void Write(const Rect& parentRect);
  // Write, then the same for every RectTransform below.
  void ApplyTree(const Rect& parentRect);
  void Changed();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
  mutable Vector2 _anchoredPosition;
  mutable Vector2 _written;      // the local x, y this component last gave the Transform
  mutable uint64_t _writtenParent = 0;  // instance id of the parent Transform then (0: none)
  mutable bool _synced = false;  // _written is meaningful
  // The object's Transform, which never changes (the layout pass reads it often).
  Transform& T() const {
    if (_transform == nullptr) _transform = &transform();
    return *_transform;
  }
  mutable Transform* _transform = nullptr;
  // The UI system's per-object look-ups and per-pass results.
  ui::detail::NodeCache _cache;
};

}  // namespace cantoss::ui
