#pragma once
// Transform: position, rotation and scale of a scene object, and its place in the
// hierarchy. Every GameObject has exactly one, created with it. World values are derived
// from the parent chain on demand (cached until something above changes).
// Units: metres, degrees for Euler angles; rotations compose parent * local.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss {

class Transform final : public Component {
 public:
  Transform() = default;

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
  void MarkDirty();
  std::vector<Transform*>& SiblingList();

  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale = Vector3::one();
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  mutable Matrix4x4 _localToWorld;
  mutable bool _dirty = true;
};

}  // namespace cantoss
