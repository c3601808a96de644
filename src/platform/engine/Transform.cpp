/*
 * Keeps a tree of placements and works out world values from the local ones on demand. Writes end
 * in the local setters, which mark the object and everything below it dirty; localToWorldMatrix
 * later rebuilds only the matrices that are asked for, parents first. The same dirty pass puts
 * followed objects on the lists of their watches, with two bit masks per object telling who
 * follows it and who has already listed it. Reparenting and sibling moves edit the parent's child
 * list, or the scene's root list for an object without a parent.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace cantoss {

namespace {
// The slot index is a watch's channel and also its bit number in _watchers and _listed, so the
// table size must match the eight bits of those masks.
TransformWatch* gWatches[8] = {};
}

Transform::~Transform() {
  // A set bit means a watch still holds this pointer, so it has to be erased before the memory
  // goes away.
  if (_listed == 0) return;
  for (int i = 0; i < 8; ++i) {
    if ((_listed >> i) & 1u) {
      if (TransformWatch* w = gWatches[i]) std::erase(w->_changed, this);
    }
  }
}

void Transform::NoteChanged(uint8_t watches) {
  for (int i = 0; i < 8; ++i) {
    if (((watches >> i) & 1u) == 0) continue;
    if (TransformWatch* w = gWatches[i]) {
      // The list entry and the _listed bit are set together; the bit is what keeps one Transform
      // from being listed twice.
      w->_changed.push_back(this);
      _listed = static_cast<uint8_t>(_listed | (1u << i));
    }
  }
}

TransformWatch::TransformWatch() {
  for (int i = 0; i < 8; ++i) {
    // The lowest free slot wins: with 0 and 2 taken, the new watch gets channel 1.
    if (gWatches[i] == nullptr) {
      gWatches[i] = this;
      _channel = i;
      return;
    }
  }
  Debug::LogError("More than eight Transform watches at once: this one follows nothing");
}

TransformWatch::~TransformWatch() {
  if (_channel < 0) return;
  const uint8_t bit = static_cast<uint8_t>(1u << _channel);
  // Clearing the bits lets a later watch on this channel list these Transforms again.
  for (Transform* t : _changed) t->_listed = static_cast<uint8_t>(t->_listed & ~bit);
  gWatches[_channel] = nullptr;
}

void TransformWatch::Follow(Transform& t) {
  if (_channel < 0) return;
  t._watchers = static_cast<uint8_t>(t._watchers | (1u << _channel));
  // Clean from here on, so that the next change above it reaches it (see the header).
  (void)t.localToWorldMatrix();
}

void Transform::MarkDirty() {
  // Listed before the early return: a Transform already dirty may have been taken from a
  // list without being cleaned since (a watch that follows it now, for one).
  if (const uint8_t pending = static_cast<uint8_t>(_watchers & ~_listed)) NoteChanged(pending);
  if (_dirty) return;  // everything below is dirty already
  _dirty = true;
  for (Transform* c : _children) c->MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (_dirty) {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    // The parent call cleans the whole chain above first, so a clean Transform never sits below a
    // dirty one. MarkDirty's early return depends on that.
    _localToWorld = _parent != nullptr ? _parent->localToWorldMatrix() * local : local;
    _dirty = false;
  }
  return _localToWorld;
}

namespace {
// Bit for bit: +0 and -0, or two NaNs, are not "the same" here.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Writing the value already there moves nothing: the world matrices below stay valid and no
// watch hears of a move (a constraint that aims a label every frame, a tween at its end).
void Transform::SetLocalPosition(const Vector3& p) {
  if (SameBits(p, _localPosition)) return;
  _localPosition = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& r) {
  if (SameBits(r, _localRotation)) return;
  _localRotation = r;
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  if (SameBits(s, _localScale)) return;
  _localScale = s;
  MarkDirty();
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(const Vector3& p) {
  // Local position is measured in the parent's space, so only the parent's matrix is needed, not
  // this object's own rotation or scale.
  SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  // Composed from the quaternions rather than taken from the matrix, so scale has no influence. It
  // walks up to the root on each call.
  Quaternion r = _localRotation;
  for (const Transform* t = _parent; t != nullptr; t = t->_parent) r = t->_localRotation * r;
  return r;
}

void Transform::SetRotation(const Quaternion& r) {
  // World is parent * local, so local is the inverse of the parent's rotation times the world one.
  SetLocalRotation(_parent != nullptr ? Quaternion::Inverse(_parent->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = _localScale;
  // Multiplied per axis with rotations ignored: local (3, 1, 1) under a parent of (2, 1, 1) gives
  // (6, 1, 1).
  for (const Transform* t = _parent; t != nullptr; t = t->_parent) s = Vector3::Scale(t->_localScale, s);
  return s;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
  SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(_localRotation * q);
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 dir = worldPoint - position();
  // Closer than a millionth of a metre there is no usable direction, so the rotation stays as it
  // is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

std::vector<Transform*>& Transform::SiblingList() {
  if (_parent != nullptr) return _parent->_children;
  return gameObject().scene()->_roots;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // The walk starts at the new parent itself, so making an object its own parent is refused too.
  for (const Transform* t = parent; t != nullptr; t = t->_parent) {
    if (t == this) {
      Debug::LogError("Cannot make '" + gameObject().name() + "' a child of its own descendant");
      return;
    }
  }
  // World values must be read while the old parent chain is still linked.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  // SiblingList looks at _parent, so the object has to leave its old list before _parent changes.
  std::erase(SiblingList(), this);
  _parent = parent;
  if (parent != nullptr) {
    parent->_children.push_back(this);
  } else {
    gameObject().scene()->_roots.push_back(this);
  }
  // The world placement can change even if no local value does, so this can't be left to the
  // setters below.
  MarkDirty();
  _dirty = true;
  for (Transform* c : _children) c->MarkDirty();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent != nullptr) {
      const Vector3 ps = parent->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's scale
      // is 0 the world value is used undivided.
      auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
      SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    } else {
      SetLocalScale(worldScale);
    }
  }
  // Activity follows the new parent.
  gameObject().RefreshActiveInHierarchy(parent == nullptr || parent->gameObject().activeInHierarchy());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent != nullptr) t = t->_parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  std::erase(list, this);
  // The index counts positions after removal: moving A to 2 in A, B, C, D gives B, C, A, D.
  // Anything past the end becomes last, negatives become first.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  ++StructureEdits::stamp;
}

void Transform::SetAsLastSibling() {
  auto& list = SiblingList();
  std::erase(list, this);
  list.push_back(this);
  ++StructureEdits::stamp;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with a matching name is taken and there is no backtracking: if two children
    // are called "a" and only the second has a "b", "a/b" finds nothing.
    for (Transform* c : at->_children) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves the start and yields null, not this object.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : _children) {
    if (c->gameObject().name() == name) return c;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child beats a direct second child.
    if (Transform* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starts at this object, so a Transform counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->_parent) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::DetachChildren() {
  // A copy, because SetParent erases each child from _children during the loop.
  std::vector<Transform*> kids = _children;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace cantoss
