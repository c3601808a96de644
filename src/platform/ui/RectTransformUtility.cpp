/*
 * Screen hit testing for UI rectangles, built as a chain: the containment test asks for the local
 * point, which asks for the world point on the rect's plane and takes it back through the
 * Transform's inverse. A miss travels up the chain as false, and the output argument then keeps
 * what it held. No state is kept between calls.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace cantoss::ui::RectTransformUtility {

Vector2 WorldToScreenPoint(const render::Camera* camera, const Vector3& world) {
  if (camera == nullptr) return {world.x, world.y};
  const Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const render::Camera* camera,
                                        Vector3& world) {
  const Transform& t = rect.transform();
  const Vector3 origin = t.position();
  const Vector3 normal = t.rotation() * Vector3(0, 0, -1);
  // Without a camera the ray starts one unit before the pivot in z and runs along +z, so an
  // unrotated rect is met at d = 1.
  Vector3 from(screen.x, screen.y, origin.z - 1.0f), dir(0, 0, 1);
  if (camera != nullptr) {
    const Ray ray = camera->ScreenPointToRay(screen);
    from = ray.origin;
    dir = ray.direction;
  }
  const float denom = Vector3::Dot(dir, normal);
  // A rect turned edge-on to the ray would make the division below blow up.
  if (std::fabs(denom) < 1e-6f) return false;
  const float d = Vector3::Dot(origin - from, normal) / denom;
  world = from + dir * d;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const render::Camera* camera,
                                        Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  const Vector3 l = rect.transform().InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const render::Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  const Rect r = rect.rect();
  // Points on the edges count as inside.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace cantoss::ui::RectTransformUtility
