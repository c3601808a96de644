/*
 * Maps points between world, viewport and screen space for a camera, and joins it to the render
 * system while enabled. World-to-screen conversions go through CurrentProjection(), which rebuilds
 * its matrices when the transform, pixel rect or lens fields differ from those it last saw. The
 * reverse direction uses no matrix: it works from the lens fields, the aspect ratio and the
 * transform, so both directions must keep the same conventions. Viewport x and y run from 0 to 1
 * across pixelRect(), and z carries the distance in front of the camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace cantoss::render {

Camera* Camera::main() {
  if (Engine::TryCurrent() == nullptr) return nullptr;
  return render::RenderSystem::Get().mainCamera();
}

std::vector<Camera*> Camera::allCameras() {
  if (Engine::TryCurrent() == nullptr) return {};
  return render::RenderSystem::Get().cameras();
}

RenderingPath Camera::actualRenderingPath() const {
  return renderingPath == RenderingPath::UsePlayerSettings ? RenderSettings::renderingPath() : renderingPath;
}

// Clamps the edges rather than the size, so a rect hanging off the screen is cut, not shifted: x
// -0.5 with width 1 on an 800 pixel screen gives x 0 and width 400.
Rect Camera::pixelRect() const {
  const float w = float(Screen::width()), h = float(Screen::height());
  const float x0 = Mathf::Clamp01(rect.xMin()), y0 = Mathf::Clamp01(rect.yMin());
  const float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
  // Never narrower than a pixel: aspect ratios and divisions stay finite.
  return Rect(x0 * w, y0 * h, Mathf::Max(1.0f, (x1 - x0) * w), Mathf::Max(1.0f, (y1 - y0) * h));
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }
float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width / r.height;
}

// Returns the cached entry itself, so a later call after a change overwrites what the reference
// shows. Any new input to the matrices must join both the comparison and the copies below, or
// edits to it would leave stale matrices.
const Camera::Projection& Camera::CurrentProjection() const {
  const Transform& t = transform();
  const Rect pixels = pixelRect();
  Projection& p = _projection;
  if (_hasProjection && p.placement == t.localToWorldMatrix() && p.pixels == pixels && p.fieldOfView == fieldOfView &&
      p.nearClipPlane == nearClipPlane && p.farClipPlane == farClipPlane && p.orthographic == orthographic &&
      p.orthographicSize == orthographicSize) {
    return p;
  }
  p.placement = t.localToWorldMatrix();
  p.pixels = pixels;
  p.fieldOfView = fieldOfView;
  p.nearClipPlane = nearClipPlane;
  p.farClipPlane = farClipPlane;
  p.orthographic = orthographic;
  p.orthographicSize = orthographicSize;
  p.worldToCamera = Matrix4x4::WorldToCamera(t.position(), t.rotation());
  const float a = pixels.width / pixels.height;
  p.projection = orthographic ? Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                                 orthographicSize, nearClipPlane, farClipPlane)
                              : Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
  static uint64_t versions = 0;
  // The counter is shared by all cameras and starts at 1, so a number marks one rebuild of one
  // camera; returning to earlier settings still gets a new one.
  p.version = ++versions;
  _hasProjection = true;
  return p;
}

Matrix4x4 Camera::worldToCameraMatrix() const { return CurrentProjection().worldToCamera; }

Matrix4x4 Camera::projectionMatrix() const { return CurrentProjection().projection; }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Projection& p = CurrentProjection();
  const Vector4 view = p.worldToCamera * Vector4(world.x, world.y, world.z, 1);
  const Vector4 clip = p.projection * view;
  // A point in the camera's own plane has no projection; keep it finite.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Camera space looks down negative z, hence the sign flip. A point behind the camera still gets
  // x and y, mirrored in perspective, so callers must check that z is positive.
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Converting many points through one projector checks the cache once, not once per point.
Camera::Projector Camera::projector() const {
  // The projection holds the pixel rect it was made for, which is pixelRect() once current.
  const Projection& p = CurrentProjection();
  return {p.worldToCamera, p.projection, p.pixels, p.version};
}

// Repeats the arithmetic of WorldToViewportPoint() and ViewportToScreenPoint() on the stored
// values; change them together. A clip.x / cw of 0.5 is viewport 0.75, which is pixel 700 in a
// rect at x 100, 800 wide.
Vector3 Camera::Projector::WorldToScreenPoint(const Vector3& w) const {
  const Vector4 view = worldToCamera * Vector4(w.x, w.y, w.z, 1);
  const Vector4 clip = projection * view;
  const float cw = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vector3 viewport((clip.x / cw + 1) * 0.5f, (clip.y / cw + 1) * 0.5f, -view.z);
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

int Camera::Projector::pixelHeight() const { return static_cast<int>(std::lround(pixels.height)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, d = viewport.z;
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
    halfW = orthographicSize * aspect();
  } else {
    // The visible half height grows with distance: a 60 degree field of view at d = 10 gives about
    // 5.77. At d = 0 every viewport point falls on the camera's position.
    halfH = d * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    halfW = halfH * aspect();
  }
  // Camera space of this world: x right, y up, z forward.
  const Vector3 local(nx * halfW, ny * halfH, d);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  // Rays start on the near plane, whatever viewport.z holds. In perspective nearClipPlane must not
  // be 0, or the start equals the camera's position and the direction below has no length.
  const Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
  if (orthographic) return Ray(nearPoint, transform().forward());
  return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::OnEnable() { render::RenderSystem::Get().Add(*this); }

void Camera::OnDisable() {
  // The engine or its render system may already be gone here, and then there is no list to leave.
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* s = e->FindSystem<render::RenderSystem>()) s->Remove(*this);
  }
}

CANTOSS_TYPE(Camera) {
  t.Base<Component>();
  // SolidColor and Color are two names for the same value.
  t.Enum<CameraClearFlags>({{"Skybox", 1}, {"SolidColor", 2}, {"Color", 2}, {"Depth", 3}, {"Nothing", 4}});
  t.Enum<RenderingPath>({{"UsePlayerSettings", -1}, {"VertexLit", 0}, {"Forward", 1}, {"DeferredLighting", 2}, {"DeferredShading", 3}});
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("depth", &Camera::depth);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("renderingPath", &Camera::renderingPath);
}

}  // namespace cantoss::render
