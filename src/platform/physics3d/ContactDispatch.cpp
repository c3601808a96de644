// The touching pairs after each step and the trigger and collision hooks they call.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/physics3d/detail/WorldImpl.h"

namespace cantoss::physics3d::detail {
namespace {

// Solid surfaces closer than this count as touching (Bullet keeps points a little further).
constexpr float kContactOffset = 0.01f;

btTransform Bt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                     btVector3(p.position.x, p.position.y, p.position.z));
}
Vector3 Ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Pose Ours(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return {Ours(t.getOrigin()), {q.x(), q.y(), q.z(), q.w()}};
}

// The user pointer can be null, so callers test the tag before reading its kind.
const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// Orders by the lower id, then the higher. GatherPairs merges two lists in this order, so both
// must be sorted by it.
bool PairLess(const Pair& x, const Pair& y) { return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb; }
bool SameKey(const Pair& x, const Pair& y) { return x.ida == y.ida && x.idb == y.idb; }

// Keeps each pointer together with its handle, because a hook may destroy the object before
// Deliver reaches this side.
PairSide SideOf(const ColliderSlot& s) {
  PairSide side;
  side.collider = s.collider;
  side.handle = s.collider->handle();
  if (s.body != nullptr) {
    side.body = s.body->rb;
    side.bodyHandle = s.body->rb->handle();
  }
  return side;
}

// A static collider has no body and never counts as awake, while a kinematic body always does. A
// sleeping dynamic body on static ground therefore gets no stay.
bool IsAwake(const BodySlot* b) { return b != nullptr && (b->kinematic || !b->rb->IsSleeping()); }

Vector3 PreVelocity(const ColliderSlot& s) { return s.body != nullptr ? s.body->preVelocity : Vector3::zero(); }

// The pair between two colliders, a the one with the lower id.
Pair MakePair(const ColliderSlot& s0, const ColliderSlot& s1, bool trigger) {
  // Ids 7 and 3 give a = 3 and b = 7 whichever way round they are passed, so a pair has one key at
  // every step.
  const bool inOrder = s0.id < s1.id;
  const ColliderSlot& a = inOrder ? s0 : s1;
  const ColliderSlot& b = inOrder ? s1 : s0;
  Pair p;
  p.ida = a.id;
  p.idb = b.id;
  p.a = SideOf(a);
  p.b = SideOf(b);
  p.trigger = trigger;
  p.awake = IsAwake(a.body) || IsAwake(b.body);
  // Velocity of b as seen from a, taken from before the step; Deliver negates it for b.
  p.relativeVelocity = PreVelocity(b) - PreVelocity(a);
  return p;
}

// Compares what the handle resolves to with the stored address and never reads through the
// pointer, which may already dangle.
template <class T>
T* Alive(T* object, cantoss::detail::HandleId handle) {
  return object != nullptr && cantoss::detail::ResolveHandle(handle) == object ? object : nullptr;
}


// Bullet's sweep callback for a continuous body passing through triggers in one step.
// Triggers the step's contact test already found the collider touching are skipped: the
// pair is reported from the contact test anyway, and the sweep's time-of-impact search
// cost more than the rest of the step for a can rolling along a tape's volume.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
  TriggerSweep(WorldImpl& w, BodySlot& self, ColliderSlot& from) : world(w), body(self), source(from) {}
  // Lets only triggers the body may pair with into the sweep, minus those listed in sweepTouching.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjectTag* tag = TagOf(o);
    if (tag == nullptr || tag->kind != ObjectKind::Trigger || !world.ShouldPair(body.tag, *tag)) return false;
    const auto& touching = world.sweepTouching;
    return std::find(touching.begin(), touching.end(), o) == touching.end();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    const ObjectTag* tag = TagOf(result.m_hitCollisionObject);
    // A trigger may be recorded more than once here; GatherPairs removes the repeats.
    if (tag != nullptr && tag->collider != nullptr) world.sweepHits.emplace_back(&source, tag->collider);
    // The closest fraction stays at 1: every trigger on the way counts, not only the first.
    return m_closestHitFraction;
  }
  WorldImpl& world;
  BodySlot& body;
  ColliderSlot& source;
};

}  // namespace

// The triggers this step's contact points show collider s of body b touching, by the same
// rule GatherPairs applies to them.
void WorldImpl::TouchingTriggers(const BodySlot& b, const ColliderSlot& s) {
  // The list serves one collider at a time and must be refilled before each sweep, since
  // TriggerSweep reads it.
  sweepTouching.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    // The body may be on either side of the manifold, and this decides which of a point's two
    // indices belongs to it.
    const bool bodyFirst = m->getBody0() == b.body.get();
    if (!bodyFirst && m->getBody1() != b.body.get()) continue;
    const btCollisionObject* other = bodyFirst ? m->getBody1() : m->getBody0();
    const ObjectTag* tag = TagOf(other);
    if (tag == nullptr || tag->kind != ObjectKind::Trigger) continue;
    const int n = m->getNumContacts();
    for (int j = 0; j < n && j < 4; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > 0.0f) continue;
      if (SlotFor(b.tag, bodyFirst ? pt.m_index0 : pt.m_index1) != &s) continue;
      if (SlotFor(*tag, bodyFirst ? pt.m_index1 : pt.m_index0) == nullptr) continue;
      // One overlapping point is enough, so the object is listed once for this manifold and the
      // remaining points are skipped.
      sweepTouching.push_back(other);
      break;
    }
  }
}

// Runs after the step, when the body's transform is the end of its path, and before GatherPairs,
// which turns sweepHits into pairs.
void WorldImpl::SweepTriggers() {
  sweepHits.clear();
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodySlot& b = *bodies[i];
    // A teleported body did not travel through the space between its two poses, so sweeping it
    // would report triggers it never crossed.
    if (!b.continuous || b.kinematic || b.teleported || !b.body || b.rb->IsSleeping()) continue;
    const Pose post = Ours(b.body->getWorldTransform());
    // Compares squares to avoid a root: with a threshold of 0.25, a move of 0.2 gives 0.04 against
    // 0.0625 and is not swept.
    if ((post.position - b.prePose.position).sqrMagnitude() <= b.motionThreshold * b.motionThreshold) continue;
    for (ColliderSlot* s : b.solids) {
      // The cast to btConvexShape below is valid only because of the isConvex test here.
      if (s == nullptr || !s->shape || !s->shape->isConvex()) continue;
      // In a compound each shape has its own place on the body; otherwise the shape sits at the
      // body's pose, so the identity is used.
      const Pose local = b.compound ? s->localPose : Pose{};
      TouchingTriggers(b, *s);
      TriggerSweep sweep(*this, b, *s);
      world->convexSweepTest(static_cast<const btConvexShape*>(s->shape.get()), Bt(b.prePose * local),
                             Bt(post * local), sweep);
    }
  }
}

// Collects this step's pairs from the manifolds and the sweep, sorts them, and walks them against
// the last step's pairs to work out the events.
void WorldImpl::GatherPairs() {
  found.clear();
  contacts.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const ObjectTag* t0 = TagOf(m->getBody0());
    const ObjectTag* t1 = TagOf(m->getBody1());
    // A pair that stopped interacting (a body turned kinematic) keeps its last points.
    if (t0 == nullptr || t1 == nullptr || !Interact(*t0, *t1)) continue;
    const bool trigger = t0->kind == ObjectKind::Trigger || t1->kind == ObjectKind::Trigger;
    // Solid surfaces 0.005 m apart already make a pair, but a trigger needs a distance of zero or
    // less.
    const float limit = trigger ? 0.0f : kContactOffset;
    // A compound's points may belong to several of its colliders: one pair for each.
    ColliderSlot* seen0[4];
    // Four entries suffice because the loop below looks at no more than four points, each adding
    // at most one pair.
    ColliderSlot* seen1[4];
    int distinct = 0;
    for (int j = 0; j < n && j < 4; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;
      ColliderSlot* s0 = SlotFor(*t0, pt.m_index0);
      ColliderSlot* s1 = SlotFor(*t1, pt.m_index1);
      if (s0 == nullptr || s1 == nullptr) continue;
      bool known = false;
      for (int k = 0; k < distinct; ++k) known |= seen0[k] == s0 && seen1[k] == s1;
      if (known) continue;
      seen0[distinct] = s0;
      seen1[distinct] = s1;
      ++distinct;
    }
    for (int k = 0; k < distinct; ++k) {
      Pair p = MakePair(*seen0[k], *seen1[k], trigger);
      if (!trigger) {
        // Seen from a: the manifold's normal points from its body 1 to its body 0.
        const bool aIsBody0 = seen0[k]->id < seen1[k]->id;
        // An offset rather than a pointer, since contacts may reallocate as it grows. If the first
        // pair stored two points, the next starts at 2.
        p.contactOffset = static_cast<uint32_t>(contacts.size());
        for (int j = 0; j < n && j < 4; ++j) {
          const btManifoldPoint& pt = m->getContactPoint(j);
          // Repeats the tests of the first pass so that this pair's slice holds only its own
          // points.
          if (pt.getDistance() > limit || SlotFor(*t0, pt.m_index0) != seen0[k] || SlotFor(*t1, pt.m_index1) != seen1[k]) {
            continue;
          }
          StoredContact c;
          c.point = (Ours(pt.getPositionWorldOnA()) + Ours(pt.getPositionWorldOnB())) * 0.5f;
          // The stored normal points from b towards a, so it is flipped when a is the manifold's
          // body 1.
          c.normalOnB = aIsBody0 ? Ours(pt.m_normalWorldOnB) : -Ours(pt.m_normalWorldOnB);
          c.separation = pt.getDistance();
          c.impulse = pt.getAppliedImpulse();
          contacts.push_back(c);
        }
        p.contactCount = static_cast<uint32_t>(contacts.size()) - p.contactOffset;
      }
      found.push_back(p);
    }
  }
  // Swept pairs carry no points and count as trigger pairs.
  for (const auto& [source, trigger] : sweepHits) found.push_back(MakePair(*source, *trigger, true));

  std::sort(found.begin(), found.end(), PairLess);
  // unique drops only neighbours, so it depends on the sort above. A trigger swept twice, or
  // reached through two manifolds, leaves one pair.
  found.erase(std::unique(found.begin(), found.end(), SameKey), found.end());

  // Merge with the pairs of the last step: new ones enter, common ones stay, the rest exit.
  merged.clear();
  exits.clear();
  events.clear();
  size_t i = 0, j = 0;
  // Events hold indices, not pointers, because exits and merged can reallocate while they fill.
  auto exitOld = [&](const Pair& old) {
    exits.push_back(old);
    events.push_back({EventKind::Exit, static_cast<uint32_t>(exits.size() - 1)});
  };
  auto enterNew = [&](const Pair& fresh) {
    merged.push_back(fresh);
    merged.back().enteredSides = 0;
    events.push_back({EventKind::Enter, static_cast<uint32_t>(merged.size() - 1)});
  };
  // With old pairs (1,2), (1,5) and found (1,5), (3,4), this yields exit for (1,2), stay for (1,5)
  // and enter for (3,4).
  while (i < pairs.size() || j < found.size()) {
    // EndPairsOf has already dealt with this pair's exit, so it is dropped silently. If the two
    // still touch, the found pair enters afresh.
    if (i < pairs.size() && pairs[i].removed) {
      ++i;
      continue;
    }
    if (j >= found.size() || (i < pairs.size() && PairLess(pairs[i], found[j]))) {
      exitOld(pairs[i++]);
    } else if (i >= pairs.size() || PairLess(found[j], pairs[i])) {
      enterNew(found[j++]);
    } else if (pairs[i].trigger != found[j].trigger) {
      // A pair that changed between trigger and solid exits through its old kind of hook and
      // enters through the new one.
      exitOld(pairs[i++]);
      enterNew(found[j++]);
    } else {
      merged.push_back(found[j]);
      // Carries over which sides heard the enter, because the later exit goes only to those.
      merged.back().enteredSides = pairs[i].enteredSides;
      // A sleeping pair stays in the list without a stay event, so it neither exits nor enters
      // again when it wakes.
      if (merged.back().awake) events.push_back({EventKind::Stay, static_cast<uint32_t>(merged.size() - 1)});
      ++i;
      ++j;
    }
  }
  // The events' indices into merged are valid in pairs from here on. merged was filled in order,
  // so pairs is again sorted for the next step.
  pairs.swap(merged);
}

void WorldImpl::DispatchEvents() {
  if (events.empty()) return;
  dispatching = true;
  for (size_t k = 0; k < events.size(); ++k) {
    const PairEvent e = events[k];
    if (e.kind == EventKind::Exit) {
      const Pair p = exits[e.index];
      // Bit 1 of enteredSides stands for side a and bit 2 for side b; a side that never heard the
      // enter hears no exit.
      if (p.enteredSides & 1u) Deliver(EventKind::Exit, p, true);
      if (p.enteredSides & 2u) Deliver(EventKind::Exit, p, false);
      continue;
    }
    // pairs does not grow or move during the dispatch; hooks only flag its entries.
    Pair& p = pairs[e.index];
    // A hook run for an earlier event may have ended this pair.
    if (p.removed) continue;
    // Set before the hook runs: if that hook disables a collider, EndPairsOf sees the bit and
    // tells this side its exit.
    if (e.kind == EventKind::Enter) p.enteredSides |= 1u;
    Deliver(e.kind, p, true);
    // Side a's hook may have ended the pair. On an enter, side b then hears neither the enter nor
    // the exit.
    if (p.removed) continue;
    if (e.kind == EventKind::Enter) p.enteredSides |= 2u;
    Deliver(e.kind, p, false);
  }
  dispatching = false;
}

// Only flags the entries, since DispatchEvents may be holding a reference into pairs; the next
// GatherPairs leaves them out.
void WorldImpl::EndPairsOf(Collider* c) {
  const bool tell = !Application::isQuitting();
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].removed || (pairs[i].a.collider != c && pairs[i].b.collider != c)) continue;
    // Flagged before the hooks run, so a hook that disables the other collider cannot have the
    // same exit told twice.
    pairs[i].removed = true;
    if (!tell) continue;
    const Pair p = pairs[i];
    if (p.enteredSides & 1u) Deliver(EventKind::Exit, p, true);
    if (p.enteredSides & 2u) Deliver(EventKind::Exit, p, false);
  }
}

void WorldImpl::Deliver(EventKind kind, const Pair& p, bool toA) {
  const PairSide& self = toA ? p.a : p.b;
  const PairSide& other = toA ? p.b : p.a;
  Collider* mine = Alive(self.collider, self.handle);
  Collider* theirs = Alive(other.collider, other.handle);
  // Hooks receive the other collider by reference, so once either collider is gone nobody is told.
  if (mine == nullptr || theirs == nullptr) return;
  GameObject* targets[2] = {&mine->gameObject(), nullptr};
  // The body's object is added only when it differs from the collider's own, so no object hears a
  // contact twice.
  if (Rigidbody* rb = Alive(self.body, self.bodyHandle); rb != nullptr && &rb->gameObject() != targets[0]) {
    targets[1] = &rb->gameObject();
  }

  Collision collision;
  if (!p.trigger) {
    collision.collider = theirs;
    collision.gameObject = &theirs->gameObject();
    collision.rigidbody = Alive(other.body, other.bodyHandle);
    collision.transform = &theirs->transform();
    // If a moved at 3 and b at 1 along an axis, a is told -2 and b is told 2.
    collision.relativeVelocity = toA ? p.relativeVelocity : -p.relativeVelocity;
    if (kind != EventKind::Exit && p.contactCount > 0) {
      // Only the step's own dispatch gets here (exits carry no points), so the buffer is ours.
      deliverPoints.clear();
      Vector3 impulse;
      for (uint32_t i = 0; i < p.contactCount; ++i) {
        const StoredContact& c = contacts[p.contactOffset + i];
        const Vector3 normal = toA ? c.normalOnB : -c.normalOnB;
        deliverPoints.push_back(ContactPoint{c.point, normal, c.separation, mine, theirs});
        // Each normal points towards the side being told, so the sum pushes it away from the
        // other. Two points of impulse 2 with normal (0, 1, 0) give (0, 4, 0).
        impulse += normal * c.impulse;
      }
      collision.impulse = impulse;
      collision.contacts = std::span<const ContactPoint>(deliverPoints.data(), deliverPoints.size());
    }
  }

  for (GameObject* go : targets) {
    // Checked for each target in turn, as hooks on the first object may deactivate or destroy the
    // second.
    if (go == nullptr || !go->activeInHierarchy() || go->isDestroying()) continue;
    const auto& comps = go->components();
    // By index: a hook may add components (they hear of the next contact).
    const size_t count = comps.size();
    // count keeps added components out, and the second test stops the loop in bounds if a hook
    // makes the list shorter.
    for (size_t i = 0; i < count && i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c->isDestroying()) continue;
      // Trigger hooks get just the other collider; the Collision was left unfilled for them.
      if (p.trigger) {
        switch (kind) {
          case EventKind::Enter: RunHookGuarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*theirs); }); break;
          case EventKind::Stay: RunHookGuarded(*c, "OnTriggerStay", [&] { c->OnTriggerStay(*theirs); }); break;
          case EventKind::Exit: RunHookGuarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(*theirs); }); break;
        }
      } else {
        switch (kind) {
          case EventKind::Enter: RunHookGuarded(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); }); break;
          case EventKind::Stay: RunHookGuarded(*c, "OnCollisionStay", [&] { c->OnCollisionStay(collision); }); break;
          case EventKind::Exit: RunHookGuarded(*c, "OnCollisionExit", [&] { c->OnCollisionExit(collision); }); break;
        }
      }
    }
  }
}

}  // namespace cantoss::physics3d::detail
