// Touching pairs of the 2D world: gathered after each step from Box2D's contact list,
// compared with the last step's, and told to the components of both sides.
#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics2d/detail/World2DImpl.h"

namespace cantoss::physics2d::detail {

namespace {

// The one order of pairs: by idA, then idB, so (2, 9) comes before (3, 1). FindPair's binary
// search and the merge in GatherContacts both depend on it.
bool PairLess(const Pair2D& x, const Pair2D& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }

Vector2 VelocityOf(const ColliderSlot2D& s) {
  // A collider without a body counts as standing still.
  return s.owner != nullptr ? FromB2(s.owner->preStepVelocity) : Vector2::zero();
}


// Every component of the collider's object, and of its body's object when that is another.
template <class Fn>
void TellSide(Collider2D& self, const char* hook, Fn&& call) {
  // The second entry stays null when body and collider share an object, so its components are not
  // told twice.
  GameObject* objects[2] = {&self.gameObject(), nullptr};
  if (Rigidbody2D* rb = self.attachedRigidbody(); rb != nullptr && &rb->gameObject() != objects[0]) {
    objects[1] = &rb->gameObject();
  }
  for (GameObject* go : objects) {
    if (go == nullptr || !go->activeInHierarchy() || go->isDestroying()) continue;
    const Ref<GameObject> alive(go);
    // Hooks may add or remove components or destroy the object, so the reference and the size are
    // checked again on every turn.
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (c->isDestroying()) continue;
      RunHookGuarded(*c, hook, [&] { call(*c); });
    }
  }
}

void Tell(const ContactEvent2D& e, Collider2D& a, Collider2D& b) {
  using Kind = ContactEvent2D::Kind;
  if (e.trigger) {
    const char* hook = e.kind == Kind::Enter ? "OnTriggerEnter2D" : e.kind == Kind::Stay ? "OnTriggerStay2D" : "OnTriggerExit2D";
    auto told = [&](Collider2D& self, Collider2D& other) {
      const Ref<Collider2D> otherAlive(&other);
      TellSide(self, hook, [&](Component& c) {
        // A component told earlier may have destroyed the other collider; the rest of this side
        // then hears nothing.
        Collider2D* o = otherAlive.get();
        if (o == nullptr) return;
        switch (e.kind) {
          case Kind::Enter: c.OnTriggerEnter2D(*o); break;
          case Kind::Stay: c.OnTriggerStay2D(*o); break;
          case Kind::Exit: c.OnTriggerExit2D(*o); break;
        }
      });
    };
    const Ref<Collider2D> bAlive(&b);
    told(a, b);
    // The hooks on a's side may have destroyed b, so b is looked up again before its side is told.
    if (Collider2D* bb = bAlive.get()) told(*bb, a);
    return;
  }

  const char* hook = e.kind == Kind::Enter ? "OnCollisionEnter2D" : e.kind == Kind::Stay ? "OnCollisionStay2D" : "OnCollisionExit2D";
  auto told = [&](Collider2D& self, Collider2D& other, bool selfIsA) {
    ContactPoint2D points[2];
    const int n = e.kind == Kind::Exit ? 0 : e.pointCount;
    for (int i = 0; i < n; ++i) {
      // e.normal points from a to b. Each side gets it pointing towards itself: with a on the left
      // and a normal of (1, 0), a receives (-1, 0) and b receives (1, 0).
      points[i] = ContactPoint2D{e.points[i], selfIsA ? -e.normal : e.normal, e.separations[i]};
    }
    Collision2D collision;
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.attachedRigidbody();
    collision.otherRigidbody = self.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.transform = &other.transform();
    // The other side's velocity as seen from this one: if a moves at (3, 0) and b rests, a is told
    // (-3, 0) and b (3, 0).
    collision.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    // The span views the local array above, so a hook that wants the points later must copy them.
    collision.contacts = std::span<const ContactPoint2D>(points, static_cast<size_t>(n));
    TellSide(self, hook, [&](Component& c) {
      switch (e.kind) {
        case Kind::Enter: c.OnCollisionEnter2D(collision); break;
        case Kind::Stay: c.OnCollisionStay2D(collision); break;
        case Kind::Exit: c.OnCollisionExit2D(collision); break;
      }
    });
  };
  const Ref<Collider2D> aAlive(&a), bAlive(&b);
  told(a, b, true);
  if (aAlive && bAlive) told(*bAlive, *aAlive, false);
}

}  // namespace

// Needs the smaller id first, as GatherContacts stores them. The pointer holds only until pairs is
// next changed.
Pair2D* World2DImpl::FindPair(uint64_t idA, uint64_t idB) {
  Pair2D key;
  key.idA = idA;
  key.idB = idB;
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key, PairLess);
  return it != pairs.end() && it->idA == idA && it->idB == idB ? &*it : nullptr;
}

// Merges the sorted pairs of this step with those of the last. If (1, 2) and (1, 3) were touching
// and entered, and now (1, 3) and (2, 4) touch, the events are Exit (1, 2), Stay (1, 3), Enter (2,
// 4).
void World2DImpl::GatherContacts() {
  using Kind = ContactEvent2D::Kind;
  events.clear();
  scratch.clear();
  std::vector<ContactEvent2D> touching;  // per pair of scratch, in the same order once sorted
  for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
    // Box2D keeps a contact as soon as the bounding boxes overlap, so being in the list does not
    // mean touching.
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    ColliderSlot2D* sa = SlotOf(c->GetFixtureA());
    ColliderSlot2D* sb = SlotOf(c->GetFixtureB());
    if (sa == nullptr || sb == nullptr || sa == sb) continue;
    // Box2D may list the two fixtures either way round; ordering by id gives a pair the same key
    // in every step.
    const bool swapped = sb->id < sa->id;
    if (swapped) std::swap(sa, sb);
    Pair2D p;
    p.idA = sa->id;
    p.idB = sb->id;
    p.a = Ref<Collider2D>(sa->component);
    p.b = Ref<Collider2D>(sb->component);
    p.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    scratch.push_back(p);

    ContactEvent2D e;
    e.idA = p.idA;
    e.idB = p.idB;
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    e.velocityA = VelocityOf(*sa);
    e.velocityB = VelocityOf(*sb);
    if (!p.trigger) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      e.pointCount = std::min(c->GetManifold()->pointCount, 2);
      // Box2D's normal runs from its fixture A to B, so it is turned round when the sides were
      // swapped.
      e.normal = swapped ? -FromB2(wm.normal) : FromB2(wm.normal);
      for (int i = 0; i < e.pointCount; ++i) {
        e.points[i] = FromB2(wm.points[i]);
        e.separations[i] = wm.separations[i];
      }
    }
    touching.push_back(e);
  }
  // Sort the pairs and their event data together.
  std::vector<size_t> order(scratch.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted rather than either list, which keeps scratch[k] and touching[k] about the
  // same contact.
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return PairLess(scratch[x], scratch[y]); });

  std::vector<Pair2D> next;
  next.reserve(scratch.size());
  std::vector<ContactEvent2D> later;  // enters and stays, after every exit
  size_t old = 0;
  auto exitOld = [&](const Pair2D& p) {
    // A pair whose Enter was never told gets no Exit either.
    if (!p.entered) return;
    ContactEvent2D e;
    e.kind = Kind::Exit;
    e.idA = p.idA;
    e.idB = p.idB;
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    events.push_back(e);
  };
  for (size_t k : order) {
    Pair2D p = scratch[k];
    ContactEvent2D e = touching[k];
    while (old < pairs.size() && PairLess(pairs[old], p)) exitOld(pairs[old++]);
    bool stays = false;
    if (old < pairs.size() && pairs[old].idA == p.idA && pairs[old].idB == p.idB) {
      // A pair that was found but never entered falls through and is offered as Enter again.
      if (pairs[old].trigger == p.trigger && pairs[old].entered) {
        stays = true;
        p.entered = true;
      } else {
        exitOld(pairs[old]);  // a trigger became solid, or the other way round
      }
      ++old;
    }
    e.kind = stays ? Kind::Stay : Kind::Enter;
    later.push_back(e);
    next.push_back(p);
  }
  while (old < pairs.size()) exitOld(pairs[old++]);
  events.insert(events.end(), later.begin(), later.end());
  pairs.swap(next);
}

void World2DImpl::DispatchEvents() {
  if (Application::isQuitting()) return;
  using Kind = ContactEvent2D::Kind;
  // Hooks may step nothing but may change anything else, this list excepted.
  std::vector<ContactEvent2D> batch;
  // Leaves events empty, and the loop walks a list that no hook can reach.
  batch.swap(events);
  for (const ContactEvent2D& e : batch) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (a == nullptr || b == nullptr) continue;
    if (e.kind != Kind::Exit) {
      // Gone since (disabled, destroyed, switched off): its exits were told then.
      Pair2D* p = FindPair(e.idA, e.idB);
      if (p == nullptr) continue;
      // Set before the hooks run: if one of them ends this pair, EndPairsOf then sees it as
      // entered and sends the Exit.
      if (e.kind == Kind::Enter) p->entered = true;
      if (e.kind == Kind::Stay && !p->entered) continue;
    }
    Announce(e);
  }
}

// Tells one event to both sides before starting another. A hook that ends a pair calls back into
// here; that event is queued, so an Exit raised inside an Enter hook waits until both sides have
// heard the Enter.
void World2DImpl::Announce(const ContactEvent2D& event) {
  if (telling) {
    deferred.push_back(event);
    return;
  }
  telling = true;
  ContactEvent2D e = event;
  for (size_t next = 0;; ++next) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (a != nullptr && b != nullptr) Tell(e, *a, *b);
    if (next >= deferred.size()) break;
    // Copied out, because the hooks run by Tell may append to deferred and move its storage.
    e = deferred[next];
  }
  deferred.clear();
  telling = false;
}

void World2DImpl::EndPairsOf(Collider2D& collider) {
  const uint64_t id = collider.GetInstanceID();
  std::vector<Pair2D> ended;
  // The pairs leave the list before any hook runs, so hooks find them already gone and cannot
  // disturb this walk.
  std::erase_if(pairs, [&](const Pair2D& p) {
    if (p.idA != id && p.idB != id) return false;
    ended.push_back(p);
    return true;
  });
  // While quitting, the pairs are still dropped but no hook is called.
  if (Application::isQuitting()) return;
  for (const Pair2D& p : ended) {
    if (!p.entered) continue;
    ContactEvent2D e;
    e.kind = ContactEvent2D::Kind::Exit;
    e.idA = p.idA;
    e.idB = p.idB;
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    Announce(e);
  }
}

}  // namespace cantoss::physics2d::detail
