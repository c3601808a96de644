/*
 * Keeps a Box2D world in line with the scene's bodies, colliders and joints. Each registered
 * component gets a slot owned by the world, and the two point at each other until removal frees
 * the slot and clears the component's pointer. A fixed step syncs the scene, turns move requests
 * into velocities, steps Box2D, corrects moved and frozen bodies, writes changed poses back and
 * finally tells the contacts.
 */
#include "platform/physics2d/PhysicsWorld2D.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics2d/detail/World2DImpl.h"

namespace cantoss::physics2d {

using namespace detail;

namespace {

// Swapping with the last element avoids shifting the rest but changes the slots' order, so nothing
// may rely on that order. The slot is freed here: clear pointers to it first.
template <class Slot>
void EraseSlot(std::vector<std::unique_ptr<Slot>>& slots, Slot* slot) {
  auto it = std::find_if(slots.begin(), slots.end(), [&](const std::unique_ptr<Slot>& s) { return s.get() == slot; });
  if (it == slots.end()) return;
  std::swap(*it, slots.back());
  slots.pop_back();
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : _impl(std::make_unique<World2DImpl>()) {}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components outlive nothing here, but a world torn down early must not leave them
  // pointing at freed slots.
  for (auto& b : _impl->bodies) b->component->_slot = nullptr;
  for (auto& c : _impl->colliders) c->component->_slot = nullptr;
  for (auto& j : _impl->joints) j->component->_slot = nullptr;
}

PhysicsWorld2D& PhysicsWorld2D::Current() { return Engine::Current().GetSystem<PhysicsWorld2D>(); }

PhysicsWorld2D* PhysicsWorld2D::Find() {
  Engine* e = Engine::TryCurrent();
  return e != nullptr ? e->FindSystem<PhysicsWorld2D>() : nullptr;
}

Vector2 PhysicsWorld2D::gravity() const { return FromB2(_impl->world.GetGravity()); }
void PhysicsWorld2D::SetGravity(Vector2 g) {
  // A vector that is not finite leaves the old gravity in place.
  if (Finite(g)) _impl->world.SetGravity(detail::ToB2(Sane(g, 1e4f)));
}

int64_t PhysicsWorld2D::stepCount() const { return _impl->steps; }
int PhysicsWorld2D::pairCount() const { return static_cast<int>(_impl->pairs.size()); }
int PhysicsWorld2D::bodyCount() const { return static_cast<int>(_impl->bodies.size()); }
int PhysicsWorld2D::colliderCount() const { return static_cast<int>(_impl->colliders.size()); }

// --- registration ----------------------------------------------------------------

void PhysicsWorld2D::AddBody(Rigidbody2D& rb) {
  if (rb._slot != nullptr) return;
  auto slot = std::make_unique<BodySlot2D>();
  slot->component = &rb;
  const Pose2D pose = Clamped(ReadPose(rb.transform()));
  b2BodyDef def;
  def.type = BodyTypeToB2(rb.bodyType);
  def.position = detail::ToB2(pose.position);
  def.angle = pose.angle;
  // The component keeps its velocity while it has no body (RemoveBody stores it), so a body
  // switched off and on again carries on at the speed it had.
  def.linearVelocity = detail::ToB2(Sane(rb._velocity, kMaxSpeed));
  def.angularVelocity = Sane(rb._angularVelocity, -kMaxSpeed, kMaxSpeed, 0.0f);
  def.fixedRotation = HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
  slot->body = _impl->world.CreateBody(&def);
  // The pose on which Transform and body last agreed; the step writes the Transform only when the
  // body has left it.
  slot->synced = pose;
  rb._slot = slot.get();
  _impl->movedTransforms.Follow(rb.transform());
  _impl->bodies.push_back(std::move(slot));
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& rb) {
  BodySlot2D* slot = rb._slot;
  if (slot == nullptr) return;
  // Read before DestroyBody, after which the b2Body is gone.
  rb._velocity = FromB2(slot->body->GetLinearVelocity());
  rb._angularVelocity = slot->body->GetAngularVelocity();
  // Box2D takes joints and fixtures with the body; forget them first.
  for (auto& j : _impl->joints) {
    // The joint may hold this body at either end. Its slot stays registered with a null joint,
    // which RemoveJoint allows for.
    if (j->joint != nullptr && (j->own == slot || j->connected == slot)) {
      _impl->world.DestroyJoint(j->joint);
      j->joint = nullptr;
    }
  }
  // The colliders stay registered too. Their fixtures are not destroyed one by one, because
  // DestroyBody frees them.
  for (ColliderSlot2D* c : slot->colliders) {
    c->fixture = nullptr;
    c->owner = nullptr;
    c->key.valid = false;
  }
  _impl->world.DestroyBody(slot->body);
  rb._slot = nullptr;
  EraseSlot(_impl->bodies, slot);
}

void PhysicsWorld2D::AddCollider(Collider2D& c) {
  if (c._slot != nullptr) return;
  // Only the record is made here, with no fixture yet.
  auto slot = std::make_unique<ColliderSlot2D>();
  slot->component = &c;
  slot->id = c.GetInstanceID();
  c._slot = slot.get();
  _impl->movedTransforms.Follow(c.transform());
  _impl->colliders.push_back(std::move(slot));
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
  ColliderSlot2D* slot = c._slot;
  if (slot == nullptr) return;
  if (slot->fixture != nullptr) {
    // A fixture hangs either on the body the collider moves with or on a ground body of its own.
    // Losing a shape changes the owner's mass, hence the dirty mark.
    if (slot->owner != nullptr) {
      slot->owner->body->DestroyFixture(slot->fixture);
      std::erase(slot->owner->colliders, slot);
      slot->owner->massDirty = true;
    } else if (slot->ground != nullptr) {
      slot->ground->DestroyFixture(slot->fixture);
    }
  }
  if (slot->ground != nullptr) _impl->world.DestroyBody(slot->ground);
  // Cleared before the exits are told, so a hook that removes this collider again returns at the
  // null check, and one that enables it gets a new slot.
  c._slot = nullptr;
  EraseSlot(_impl->colliders, slot);
  // Last: the exits may call anything, this collider's own hooks included.
  _impl->EndPairsOf(c);
}

void PhysicsWorld2D::AddJoint(RelativeJoint2D& j) {
  if (j._slot != nullptr) return;
  auto slot = std::make_unique<JointSlot2D>();
  slot->component = &j;
  j._slot = slot.get();
  _impl->joints.push_back(std::move(slot));
}

void PhysicsWorld2D::RemoveJoint(RelativeJoint2D& j) {
  JointSlot2D* slot = j._slot;
  if (slot == nullptr) return;
  // Null when RemoveBody has already destroyed the joint; destroying it twice would corrupt the
  // world.
  if (slot->joint != nullptr) _impl->world.DestroyJoint(slot->joint);
  j._slot = nullptr;
  EraseSlot(_impl->joints, slot);
}

// Each Remove call returns at once on a null slot, so a component that was already taken out is
// left alone.
void PhysicsWorld2D::OnComponentDestroyed(Component& c) {
  // OnDisable has normally taken them out already.
  if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) RemoveBody(*rb);
  if (auto* col = dynamic_cast<Collider2D*>(&c)) RemoveCollider(*col);
  if (auto* j = dynamic_cast<RelativeJoint2D*>(&c)) RemoveJoint(*j);
}

// --- the step --------------------------------------------------------------------

void PhysicsWorld2D::OnFixedStep(float dt) {
  World2DImpl& w = *_impl;
  // Written this way round so that NaN is refused along with zero and negative steps; dt is a
  // divisor below.
  if (!(dt > 0)) return;
  SyncScene();

  for (auto& slotPtr : w.bodies) {
    BodySlot2D& s = *slotPtr;
    Rigidbody2D& rb = *s.component;
    b2Body* b = s.body;
    s.preStepPosition = b->GetPosition();
    s.preStepVelocity = b->GetLinearVelocity();
    s.moving = rb._hasMovePosition && b->GetType() != b2_staticBody;
    s.turning = rb._hasMoveRotation && b->GetType() != b2_staticBody;
    // A move request lasts one step. It is dropped for static bodies too, so it cannot fire later
    // if the body changes type.
    rb._hasMovePosition = rb._hasMoveRotation = false;
    if (b->GetType() == b2_staticBody) continue;
    b2Vec2 v = b->GetLinearVelocity();
    if (HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    // The velocity to give back after a move, taken once frozen axes are zeroed and before the
    // move's own velocity replaces it.
    s.velocityBeforeMove = v;
    s.angularVelocityBeforeMove = b->GetAngularVelocity();
    if (s.moving) {
      s.moveTarget = detail::ToB2(rb._movePosition);
      // The velocity that covers the distance in one step: 0.5 m at dt 0.02 gives 25 m/s. Going
      // there by velocity rather than by SetTransform lets the body push what it meets on the way.
      v = (1.0f / dt) * (s.moveTarget - b->GetPosition());
    }
    b->SetLinearVelocity(v);
    if (HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation)) {
      b->SetAngularVelocity(0);
      s.angularVelocityBeforeMove = 0;
    }
    if (s.turning) {
      s.turnTarget = rb._moveRotation;
      // Both angles are in radians: a turn of 0.1 at dt 0.02 gives 5 radians per second.
      b->SetAngularVelocity((s.turnTarget - b->GetAngle()) / dt);
    }
    // Box2D does not move sleeping bodies, and setting a zero velocity does not wake one.
    if (s.moving || s.turning) b->SetAwake(true);
  }

  // 8 velocity and 3 position iterations of the solver.
  w.world.Step(dt, 8, 3);
  w.lastDt = dt;
  ++w.steps;

  for (auto& slotPtr : w.bodies) {
    BodySlot2D& s = *slotPtr;
    Rigidbody2D& rb = *s.component;
    b2Body* b = s.body;
    if (b->GetType() == b2_staticBody) continue;
    b2Vec2 p = b->GetPosition();
    float angle = b->GetAngle();
    b2Vec2 v = b->GetLinearVelocity();
    if (s.moving) {
      // Contacts or Box2D's limit on travel per step can leave the body short of its target, so it
      // is put there exactly and loses the velocity that was only for the move.
      p = s.moveTarget;
      v = s.velocityBeforeMove;
    }
    if (s.turning) angle = s.turnTarget;
    // Runs after the move, so a frozen axis wins over it: a body at (1, 2) moved to (4, 6) with x
    // frozen ends at (1, 6).
    if (HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezePositionX)) {
      p.x = s.preStepPosition.x;
      v.x = 0;
    }
    if (HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezePositionY)) {
      p.y = s.preStepPosition.y;
      v.y = 0;
    }
    // SetTransform also updates the fixtures' broad-phase boxes, so it is skipped when the
    // solver's pose stands.
    if (p != b->GetPosition() || angle != b->GetAngle()) b->SetTransform(p, angle);
    b->SetLinearVelocity(v);
    if (s.turning) b->SetAngularVelocity(s.angularVelocityBeforeMove);
    if (HasConstraint(rb.constraints, RigidbodyConstraints2D::FreezeRotation)) b->SetAngularVelocity(0);
    const Pose2D now{FromB2(p), angle};
    // A body at rest leaves its Transform untouched.
    if (!SamePose(now, s.synced)) WritePose(s);
  }

  // Comes after both loops: hooks then see the final poses, and can add or remove bodies without
  // disturbing an iteration over w.bodies.
  w.GatherContacts();
  w.DispatchEvents();
}

}  // namespace cantoss::physics2d
