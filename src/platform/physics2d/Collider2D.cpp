/*
 * A collider does no physics itself: enabling it registers it with the current world, which gives
 * it a slot, and the queries here read the Box2D fixture held in that slot. A slot can exist
 * without a fixture, so the queries allow for either being null. The blocks at the end register
 * the editable fields by name.
 */
#include "platform/physics2d/Collider2D.h"

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/detail/World2DImpl.h"

namespace cantoss::physics2d {

// The walk starts at the collider's own object, so a body there wins over one on a parent. A
// disabled body does not end the search; it goes on upwards.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>()) {
      if (rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (_slot == nullptr) return false;
  PhysicsWorld2D::Current().SyncScene();
  // AddCollider makes a slot without a fixture, so both pointers are tested after the sync.
  return _slot != nullptr && _slot->fixture != nullptr && _slot->fixture->TestPoint(detail::ToB2(point));
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  PhysicsWorld2D* w = PhysicsWorld2D::Find();
  if (w == nullptr) return false;
  uint64_t a = GetInstanceID(), b = other.GetInstanceID();
  // Pairs are looked up lower id first, so ids 9 and 4 give (4, 9) whichever side asks.
  if (b < a) std::swap(a, b);
  return w->impl().FindPair(a, b) != nullptr;
}

Bounds Collider2D::bounds() const {
  // Unlike OverlapPoint this does not sync first, so Transform edits may not show yet.
  if (_slot == nullptr || _slot->fixture == nullptr) return Bounds{transform().position(), Vector3::zero()};
  const b2AABB box = _slot->fixture->GetAABB(0);
  const float z = transform().position().z;
  return Bounds::FromMinMax(Vector3(box.lowerBound.x, box.lowerBound.y, z), Vector3(box.upperBound.x, box.upperBound.y, z));
}

void Collider2D::OnEnable() { PhysicsWorld2D::Current().AddCollider(*this); }

void Collider2D::OnDisable() {
  // Find may return null, which makes disabling without a world a no-op.
  if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveCollider(*this);
}

CANTOSS_TYPE(Collider2D) {
  t.Base<Component>();
  t.FullName("cantoss.physics2d.Collider2D");
  t.Field("offset", &Collider2D::offset);
  t.Field("isTrigger", &Collider2D::isTrigger);
  t.Field("friction", &Collider2D::friction);
  t.Field("bounciness", &Collider2D::bounciness);
}

CANTOSS_TYPE(BoxCollider2D) {
  t.Base<Collider2D>();
  t.FullName("cantoss.physics2d.BoxCollider2D");
  t.Field("size", &BoxCollider2D::size);
}

CANTOSS_TYPE(CircleCollider2D) {
  t.Base<Collider2D>();
  t.FullName("cantoss.physics2d.CircleCollider2D");
  t.Field("radius", &CircleCollider2D::radius);
}

}  // namespace cantoss::physics2d
