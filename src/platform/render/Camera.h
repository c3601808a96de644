#pragma once
// Camera: a perspective (or orthographic) view of the world through the object's transform,
// looking along its forward (+z) axis. The virtual camera system moves the transform and
// sets fieldOfView in its late phase; the renderer reads both when it draws.
//
// Screen points are pixels from the bottom-left corner of the screen (y up), with z the
// distance in metres in front of the camera; viewport points are 0..1 across the camera's
// rect. The maths needs no window: headless, the screen is Screen::width() x height()
// (1080 x 1920), so touch and camera code behave the same in tests.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::render {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Kept and reported for the game's settings; every path draws with the one forward renderer.
enum class RenderingPath { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredLighting = 2, DeferredShading = 3 };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;     // metres
  float farClipPlane = 1000.0f;   // metres
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in metres, when orthographic
  // Skybox clears to backgroundColor as well (there is no sky box).
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.19215687f, 0.3019608f, 0.4745098f, 0.0f);
  // Cameras draw in ascending depth; later ones draw over earlier ones.
  float depth = 0.0f;
  // Bit n set: objects on layer n are drawn. All layers by default.
  int cullingMask = -1;
  // The part of the screen drawn into, 0..1 from the bottom-left.
  Rect rect = Rect(0, 0, 1, 1);
  RenderingPath renderingPath = RenderingPath::UsePlayerSettings;

  // The first enabled camera tagged "MainCamera" (lowest depth first among several), or
  // nullptr: an untagged camera is never the main one.
  static Camera* main();
  // Every enabled camera, in drawing order.
  static std::vector<Camera*> allCameras();

  // The path in force: renderingPath, or RenderSettings::renderingPath() when it says to
  // use the player settings.
  RenderingPath actualRenderingPath() const;

  // Pixel size of the camera's rect on the screen (at least 1 x 1).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to view (OpenGL's right-handed view space, looking down -z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  Matrix4x4 projectionMatrix() const;

  // z of the result: metres in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The projection as it stands now, for code that projects many points a frame (every
  // world label): WorldToScreenPoint without looking at the camera again, valid until the
  // camera moves or changes its lens or picture (version tells: projectionVersion()).
  struct Projector {
    Matrix4x4 worldToCamera, projection;
    Rect pixels;  // pixelRect()
    uint64_t version = 0;
    // The same arithmetic as Camera::WorldToScreenPoint.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    int pixelHeight() const;
  };
  Projector projector() const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // z of the input: metres in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point (z ignored), direction unit length.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0)); }
  Ray ViewportPointToRay(const Vector3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

  // Changes whenever the projection does (placement, picture, lens); unique across cameras,
  // so whoever keeps something measured through a camera can tell it still holds.
  uint64_t projectionVersion() const { return CurrentProjection().version; }

 private:
  // The matrices of the last projection and what they were made from: labels and hit tests
  // project many points a frame through a camera that rarely moves.
  struct Projection {
    Matrix4x4 placement;  // the transform's localToWorldMatrix()
    Rect pixels;
    float fieldOfView = 0, nearClipPlane = 0, farClipPlane = 0, orthographicSize = 0;
    bool orthographic = false;
    Matrix4x4 worldToCamera, projection;
    uint64_t version = 0;
  };
  const Projection& CurrentProjection() const;
  mutable Projection _projection;
  mutable bool _hasProjection = false;
};

}  // namespace cantoss::render
