/*
 * Keeps a list of enabled surfaces per engine and answers nearest-point queries over it. OnEnable
 * and OnDisable enter and remove a surface; SamplePosition takes the live ones, asks each for its
 * closest point and keeps the nearest. The box is worked out from the transform at every call, so
 * a surface that moves or is edited has nothing to update here.
 */
#include "platform/navmesh/NavMeshSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/navmesh/NavMesh.h"

namespace cantoss::navmesh {

namespace {

// The surfaces of one engine, in the order they were enabled.
class NavMeshRegistry final : public EngineSystem {
 public:
  // Does not look for duplicates: it relies on each enable being followed by a disable before the
  // next one.
  void Add(NavMeshSurface& s) {
    Prune();
    _surfaces.emplace_back(&s);
  }
  void Remove(NavMeshSurface& s) {
    std::erase_if(_surfaces, [&](const Ref<NavMeshSurface>& r) { return r.get() == &s || !r; });
  }
  void OnComponentDestroyed(Component& c) override {
    if (auto* s = dynamic_cast<NavMeshSurface*>(&c)) Remove(*s);
  }
  std::vector<NavMeshSurface*> Live() const {
    std::vector<NavMeshSurface*> out;
    for (const auto& r : _surfaces) {
      if (NavMeshSurface* s = r.get(); s != nullptr && s->isActiveAndEnabled()) out.push_back(s);
    }
    return out;
  }

 private:
  void Prune() {
    std::erase_if(_surfaces, [](const Ref<NavMeshSurface>& r) { return !r; });
  }
  std::vector<Ref<NavMeshSurface>> _surfaces;
};

// The surface's box in world space: centre, three unit axes and the half size along each.
struct OrientedBox {
  Vector3 center;
  Vector3 axes[3];
  float half[3];
};

// The axes come from the rotation alone and stay unit length; the scale goes into the half sizes,
// where fabs drops the sign. A size.x of 10 at scale -2 gives half[0] = 10.
OrientedBox WorldBox(const NavMeshSurface& s) {
  const Transform& t = s.transform();
  const Quaternion r = t.rotation();
  const Vector3 scale = t.lossyScale();
  OrientedBox box;
  box.center = t.TransformPoint(s.center);
  box.axes[0] = r * Vector3::right();
  box.axes[1] = r * Vector3::up();
  box.axes[2] = r * Vector3::forward();
  box.half[0] = std::fabs(s.size.x * scale.x) * 0.5f;
  box.half[1] = std::fabs(s.size.y * scale.y) * 0.5f;
  box.half[2] = std::fabs(s.size.z * scale.z) * 0.5f;
  return box;
}

}  // namespace

// Splits the offset from the centre into lengths along the three axes, clamps each and adds them
// up again. With a half size of 5, an offset of 7 becomes 5 and one of 3 stays; a flat box has
// half size 0 on its thin axis, which drops the point onto the floor.
Vector3 NavMeshSurface::ClosestPoint(Vector3 worldPoint) const {
  const OrientedBox box = WorldBox(*this);
  const Vector3 d = worldPoint - box.center;
  Vector3 out = box.center;
  for (int i = 0; i < 3; ++i) {
    const float along = Mathf::Clamp(Vector3::Dot(d, box.axes[i]), -box.half[i], box.half[i]);
    out = out + box.axes[i] * along;
  }
  return out;
}

Bounds NavMeshSurface::bounds() const {
  const OrientedBox box = WorldBox(*this);
  Vector3 extents;
  for (int i = 0; i < 3; ++i) {
    // A half size of 5 along an axis turned 45 degrees about y adds about 3.54 to both x and z.
    extents.x += std::fabs(box.axes[i].x) * box.half[i];
    extents.y += std::fabs(box.axes[i].y) * box.half[i];
    extents.z += std::fabs(box.axes[i].z) * box.half[i];
  }
  return Bounds{box.center, extents};
}

void NavMeshSurface::OnEnable() { Engine::Current().GetSystem<NavMeshRegistry>().Add(*this); }

void NavMeshSurface::OnDisable() {
  if (auto* registry = Engine::Current().FindSystem<NavMeshRegistry>()) registry->Remove(*this);
}

namespace NavMesh {

std::vector<NavMeshSurface*> Surfaces() {
  Engine* engine = Engine::TryCurrent();
  const NavMeshRegistry* registry = engine != nullptr ? engine->FindSystem<NavMeshRegistry>() : nullptr;
  return registry != nullptr ? registry->Live() : std::vector<NavMeshSurface*>{};
}

bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  if (std::isnan(maxDistance) || maxDistance < 0) return false;
  const float reachSquared = std::isinf(maxDistance) ? maxDistance : maxDistance * maxDistance;
  float bestSquared = std::numeric_limits<float>::infinity();
  for (NavMeshSurface* s : Surfaces()) {
    // An area outside 0..31 has no bit to shift to, so such a surface matches no mask, not even
    // AllAreas.
    if (s->area < 0 || s->area > 31) continue;
    const int bit = 1 << s->area;
    if ((areaMask & bit) == 0) continue;
    const Vector3 p = s->ClosestPoint(point);
    const float dSquared = (p - point).sqrMagnitude();
    // Squares are compared, so only a new best needs a root. As bestSquared starts at infinity, a
    // distance whose square overflows is refused too.
    if (dSquared > reachSquared || dSquared >= bestSquared) continue;
    bestSquared = dSquared;
    hit.position = p;
    hit.distance = std::sqrt(dSquared);
    hit.mask = bit;
    hit.hit = true;
  }
  return hit.hit;
}

}  // namespace NavMesh

CANTOSS_TYPE(NavMeshSurface) {
  t.Base<Component>();
  t.FullName("cantoss.navmesh.NavMeshSurface");
  t.Field("center", &NavMeshSurface::center);
  t.Field("size", &NavMeshSurface::size);
  t.Field("area", &NavMeshSurface::area);
}

}  // namespace cantoss::navmesh
