#pragma once
// Transform: position, rotation and scale of a scene object, and its place in the
// hierarchy. Every GameObject has exactly one, created with it. World values are derived
// from the parent chain on demand (cached until something above changes).
// Units: metres, degrees for Euler angles; rotations compose parent * local.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss {

class TransformWatch;

class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // --- local placement, relative to the parent ---
  const Vector3& localPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& r);
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  const Vector3& localScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s);

  // --- world placement ---
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& r);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  // The world scale, ignoring skew.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(const Vector3& delta, bool inWorldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // --- hierarchy ---
  Transform* parent() const { return _parent; }
  // Moves this object under parent (nullptr: to the scene root). With worldPositionStays
  // the world placement is kept and the local values change; otherwise the local values
  // are kept. A parent inside this object's own subtree is refused (logged).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name; a path "a/b/c" walks down the levels.
  Transform* Find(std::string_view nameOrPath) const;
  // The first descendant (depth first) with that name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;
  void DetachChildren();

 private:
  friend class GameObject;
  friend class Engine;
  friend class TransformWatch;
  void MarkDirty();
  void NoteChanged(uint8_t watches);
  std::vector<Transform*>& SiblingList();

  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale = Vector3::one();
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  mutable Matrix4x4 _localToWorld;
  mutable bool _dirty = true;
  uint8_t _watchers = 0;  // bit i: the watch of channel i follows this Transform
  uint8_t _listed = 0;    // bit i: already in that watch's list
};

// The Transforms a module follows (the physics worlds: their colliders' and bodies'
// Transforms) that moved since the module last took them: moved themselves, or an ancestor
// moved, or they changed parent. A Transform lists itself as it becomes dirty, so a frame
// in which nothing moves costs the module nothing, however many objects it follows.
//
// A taken Transform has its world matrix computed (Take does it), which keeps the rule the
// listing rests on: a followed Transform out of the list is clean, so the next change
// anywhere above it reaches it. A destroyed Transform leaves every list. Main thread
// only; at most eight watches at a time (a ninth follows nothing and logs an error).
class TransformWatch {
 public:
  TransformWatch();
  ~TransformWatch();
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;

  // Follows t from now on (again is harmless). Following stops when t is destroyed.
  void Follow(Transform& t);
  // Calls fn(Transform&) for every Transform changed since the last Take, once each, in the
  // order they changed, and empties the list. fn must not destroy Transforms.
  template <class Fn>
  void Take(Fn&& fn);
  // Take, for a module that keeps its record on components: fn(Component&) for every
  // component but the Transform of each changed Transform's object.
  template <class Fn>
  void TakeComponents(Fn&& fn);
  bool empty() const { return _changed.empty(); }
  // False for a watch beyond the eighth, which follows nothing: a module that skips work
  // while its watch is empty must not skip on such a one.
  bool following() const { return _channel >= 0; }

 private:
  friend class Transform;
  int _channel = -1;
  std::vector<Transform*> _changed;  // keeps its capacity
};

template <class Fn>
void TransformWatch::Take(Fn&& fn) {
  if (_channel < 0) return;
  const uint8_t bit = static_cast<uint8_t>(1u << _channel);
  for (size_t i = 0; i < _changed.size(); ++i) {
    Transform& t = *_changed[i];
    t._listed = static_cast<uint8_t>(t._listed & ~bit);
    (void)t.localToWorldMatrix();
    fn(t);
  }
  _changed.clear();
}

template <class Fn>
void TransformWatch::TakeComponents(Fn&& fn) {
  Take([&fn](auto& t) {  // generic: GameObject is complete only where this is used
    const auto& components = t.gameObject().components();
    for (size_t i = 1; i < components.size(); ++i) fn(*components[i]);  // [0] is the Transform
  });
}

}  // namespace cantoss
