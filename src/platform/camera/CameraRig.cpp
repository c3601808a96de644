/*
 * Converts points between world, viewport and pixels for a perspective camera, and keeps the main
 * camera's placement, lens and screen size. CameraView does the maths on plain values, with the
 * point and ray conversions built on one tangent of the half angle so that they invert each other.
 * CameraRig gathers the current values into such a view on request. Its placement comes from a
 * bound transform when there is one, and is cached at each read so that it outlasts the transform.
 */
#include "platform/camera/CameraRig.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/render/Screen.h"

namespace cantoss::camera {

namespace {

constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
// Keeps a projection finite for points on the camera plane.
constexpr float kMinDepth = 1e-6f;

// The tangent of half the angle is zero at 0 degrees and unbounded at 180, so the angle stays
// inside: 0 becomes 1 and 200 becomes 179. NaN and infinity fall back to 60, the Lens default.
float SafeFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) return 60.0f;
  return Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

// Half the height of the view at depth 1: a field of view of 90 degrees gives 1.
float TanHalfFov(const Lens& lens) { return std::tan(SafeFieldOfView(lens.fieldOfView) * 0.5f * Mathf::Deg2Rad); }

}  // namespace

Lens Lens::Lerp(const Lens& a, const Lens& b, float t) {
  t = Mathf::Clamp01(t);
  return {Mathf::Lerp(a.fieldOfView, b.fieldOfView, t), Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t),
          Mathf::Lerp(a.farClipPlane, b.farClipPlane, t)};
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
          Lens::Lerp(a.lens, b.lens, t)};
}

// --- CameraView --------------------------------------------------------------

float CameraView::aspect() const {
  // Written as a negated comparison so that a NaN size also gives 1.
  if (!(screenSize.x > 0) || !(screenSize.y > 0)) return 1.0f;
  return screenSize.x / screenSize.y;
}

Matrix4x4 CameraView::worldToCameraMatrix() const { return Matrix4x4::WorldToCamera(position, rotation); }

// Uses the same limited angle as the point conversions, so drawn pictures and cast rays agree even
// for an out-of-range lens.
Matrix4x4 CameraView::projectionMatrix() const {
  return Matrix4x4::Perspective(SafeFieldOfView(lens.fieldOfView), aspect(), lens.nearClipPlane, lens.farClipPlane);
}

// Goes into camera space, divides by depth, then maps -1..1 to 0..1. For an unrotated camera at
// the origin with a 90 degree lens and a square screen, (1, 0, 2) gives ndcX = 1 / 2 = 0.5, hence
// viewport (0.75, 0.5) with z 2.
Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
  const Quaternion inv = Quaternion::Inverse(rotation.normalized());
  const Vector3 local = inv * (world - position);
  float depth = local.z;
  // Only the divisor is held away from zero, keeping its sign; the returned z is the true depth.
  if (std::fabs(depth) < kMinDepth) depth = depth < 0 ? -kMinDepth : kMinDepth;
  const float tanHalf = TanHalfFov(lens);
  const float ndcX = local.x / (depth * tanHalf * aspect());
  const float ndcY = local.y / (depth * tanHalf);
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * screenSize.x, v.y * screenSize.y, v.z};
}

// The inverse of the mapping above: with the same lens and screen, viewport x 0.75 gives 0.5,
// which at depth 2 is x = 1 again.
Vector3 CameraView::CameraDirection(Vector2 viewport) const {
  const float tanHalf = TanHalfFov(lens);
  return {(viewport.x * 2.0f - 1.0f) * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 viewport) const {
  // Because the direction has z = 1, scaling by viewport.z gives a depth along forward, not a
  // distance along the ray.
  const Vector3 local = CameraDirection(viewport.xy()) * viewport.z;
  return position + rotation.normalized() * local;
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(Vector3(ScreenToViewportPoint(screen.xy()), screen.z));
}

Ray CameraView::ViewportPointToRay(Vector2 viewport) const {
  const Vector3 local = CameraDirection(viewport);
  const Quaternion rot = rotation.normalized();
  // Scaled by the near distance, the z = 1 direction ends exactly on the near plane, also for
  // points off the centre.
  return Ray(position + rot * (local * lens.nearClipPlane), rot * local);
}

Ray CameraView::ScreenPointToRay(Vector2 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Vector2 CameraView::ScreenToViewportPoint(Vector2 screen) const {
  // A size of zero or less divides by 1 instead, so the result stays finite.
  const float w = screenSize.x > 0 ? screenSize.x : 1.0f;
  const float h = screenSize.y > 0 ? screenSize.y : 1.0f;
  return {screen.x / w, screen.y / h};
}

Vector2 CameraView::ViewportToScreenPoint(Vector2 viewport) const {
  return {viewport.x * screenSize.x, viewport.y * screenSize.y};
}

// --- CameraRig ---------------------------------------------------------------

CameraRig& CameraRig::Main() { return Engine::Current().GetSystem<CameraRig>(); }

CameraView CameraRig::view() const {
  const CameraState s = state();
  return {s.position, s.rotation, s.lens, screenSize()};
}

// Const but not passive: it may bind the tagged camera, which is why _bound and _searchedFrame are
// mutable. Without an engine it returns nullptr.
Transform* CameraRig::Bound() const {
  if (Transform* t = _bound.get()) return t;
  const Engine* engine = Engine::TryCurrent();
  if (engine == nullptr || engine->clock().frameCount == _searchedFrame) return nullptr;
  // Noted before the search, so a failed one is not repeated by later calls in the same frame.
  _searchedFrame = engine->clock().frameCount;
  if (GameObject* main = engine->FindWithTag("MainCamera")) {
    _bound = Ref<Transform>(&main->transform());
    return &main->transform();
  }
  return nullptr;
}

CameraState CameraRig::state() const {
  if (const Transform* t = Bound()) {
    // Remembered, so a bound object destroyed without unbinding leaves its last placement.
    _position = t->position();
    _rotation = t->rotation();
  }
  return {_position, _rotation, _lens};
}

void CameraRig::Bind(Transform* transform) {
  // An explicit unbind holds for the rest of the frame; the tagged camera is looked for
  // again from the next one.
  if (Engine* engine = Engine::TryCurrent()) _searchedFrame = engine->clock().frameCount;
  // The old placement is copied before the reference is replaced, so an unbound rig keeps looking
  // from the same place. If the old transform is already gone, the values cached by the last read
  // stand.
  if (const Transform* old = _bound.get()) {
    _position = old->position();
    _rotation = old->rotation();
  }
  _bound = Ref<Transform>(transform);
}

void CameraRig::SetPose(Vector3 position, Quaternion rotation) {
  if (Transform* t = Bound()) t->SetPositionAndRotation(position, rotation);
  // Stored even when a transform was moved, so the rig has this pose to fall back on if that
  // transform disappears.
  _position = position;
  _rotation = rotation;
}

void CameraRig::SetLens(const Lens& lens) {
  _lens = lens;
  // Only the angle is limited; the near and far distances are stored as given.
  _lens.fieldOfView = SafeFieldOfView(lens.fieldOfView);
}

void CameraRig::SetFieldOfView(float degrees) { _lens.fieldOfView = SafeFieldOfView(degrees); }

Vector2 CameraRig::screenSize() const {
  if (_screenSizePinned) return _screenSize;
  const auto w = static_cast<float>(render::Screen::width()), h = static_cast<float>(render::Screen::height());
  // A 0 x 0 window counts as 1 x 1, which gives an aspect of 1 and no division by zero.
  return {w >= 1.0f ? w : 1.0f, h >= 1.0f ? h : 1.0f};
}

void CameraRig::SetScreenSize(float width, float height) {
  _screenSize = {width >= 1.0f ? width : 1.0f, height >= 1.0f ? height : 1.0f};
  // From here on screenSize() ignores the live screen size.
  _screenSizePinned = true;
}

CANTOSS_TYPE(Lens) {
  t.Field("fieldOfView", &Lens::fieldOfView);
  t.Field("nearClipPlane", &Lens::nearClipPlane);
  t.Field("farClipPlane", &Lens::farClipPlane);
}

}  // namespace cantoss::camera
