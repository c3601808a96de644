/*
 * These free functions forward to the current world. The point query syncs the scene, lets Box2D
 * propose fixtures near the point, keeps those whose shape holds it and returns their components
 * in id order.
 */
#include "platform/physics2d/Physics2D.h"

#include <algorithm>

#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/detail/World2DImpl.h"

namespace cantoss::physics2d::Physics2D {

Vector2 gravity() { return PhysicsWorld2D::Current().gravity(); }

void SetGravity(Vector2 g) { PhysicsWorld2D::Current().SetGravity(g); }

std::vector<Collider2D*> OverlapPointAll(Vector2 point) {
  PhysicsWorld2D& world = PhysicsWorld2D::Current();
  world.SyncScene();
  struct Query : b2QueryCallback {
    b2Vec2 p;
    std::vector<detail::ColliderSlot2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (f->TestPoint(p)) {
        if (detail::ColliderSlot2D* s = detail::SlotOf(f)) found.push_back(s);
      }
      // True keeps the query going; false would end it at this fixture.
      return true;
    }
  } query;
  query.p = detail::ToB2(point);
  b2AABB box;
  // The margin only widens the candidate search; TestPoint still decides on the exact point.
  box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
  world.impl().world.QueryAABB(&query, box);
  // Box2D reports in tree order, so without the sort OverlapPoint's front() would not be the
  // lowest id.
  std::sort(query.found.begin(), query.found.end(),
            [](const detail::ColliderSlot2D* a, const detail::ColliderSlot2D* b) { return a->id < b->id; });
  std::vector<Collider2D*> out;
  out.reserve(query.found.size());
  for (detail::ColliderSlot2D* s : query.found) out.push_back(s->component);
  return out;
}

Collider2D* OverlapPoint(Vector2 point) {
  std::vector<Collider2D*> all = OverlapPointAll(point);
  return all.empty() ? nullptr : all.front();
}

}  // namespace cantoss::physics2d::Physics2D
