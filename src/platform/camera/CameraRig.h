#pragma once
// The main camera's placement and the maths of seeing through it.
//
// CameraView is pure projection maths on a value (headless-testable): a perspective camera
// at a position and rotation with a Lens, looking along its forward (+z), onto a screen of
// screenSize pixels. Screen points are pixels with the origin at the bottom-left corner and
// y up; viewport points are the same across 0..1. The z of a screen or viewport point is
// the depth in world units in front of the camera (along its forward, not along the ray),
// negative behind it.
//
// CameraRig is the engine's one main camera: the virtual camera brain writes it each frame
// in OnLateUpdate (CameraSystem), the render module's Camera reads it when drawing, and
// touch input casts its rays through it. When a transform is bound (the brain's scene
// object, or a main camera object of the scene), position and rotation are that transform's
// world placement, read live; otherwise they are the values last set here. With nothing
// bound, the rig binds itself to the active object tagged "MainCamera" when there is one
// (looked for at most once a frame), so a scene without virtual cameras still sees through
// its authored camera.
//
// The screen size is the render module's Screen (the window's drawable size, or the headless
// phone screen of 1080 x 1920), read live so that rays cast from pointer positions go where
// the picture shows; SetScreenSize pins another size (tests).
#include <cstdint>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"

namespace cantoss::camera {

inline constexpr float kHeadlessScreenWidth = 1080.0f;
inline constexpr float kHeadlessScreenHeight = 1920.0f;

// The optics of a perspective camera.
struct Lens {
  using CantossSerializable = void;
  float fieldOfView = 60.0f;      // full vertical angle, degrees (kept within 1..179)
  float nearClipPlane = 0.3f;     // world units in front of the camera
  float farClipPlane = 1000.0f;   // world units in front of the camera

  static Lens Lerp(const Lens& a, const Lens& b, float t);
  friend bool operator==(const Lens&, const Lens&) = default;
};

// What a camera shows: where it is, which way it looks, and through which lens.
struct CameraState {
  Vector3 position;
  Quaternion rotation;
  Lens lens;

  // Position and lens linearly, rotation along the shorter arc; t clamped to 0..1.
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

struct CameraView {
  Vector3 position;
  Quaternion rotation;
  Lens lens;
  Vector2 screenSize{kHeadlessScreenWidth, kHeadlessScreenHeight};

  // width / height; 1 for a degenerate screen.
  float aspect() const;
  Vector3 forward() const { return rotation * Vector3::forward(); }

  // OpenGL matrices for the renderer (see Matrix4x4.h for the conventions).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // x, y in pixels; z the depth in front of the camera. Points behind the camera (z < 0)
  // come out mirrored through the centre, as a projection does; test z before using x, y.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // The world point under a screen point at depth screen.z in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // From the near clip plane through the screen point, unit direction. Distances along it
  // are therefore measured from the near plane.
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ViewportPointToRay(Vector2 viewport) const;
  Vector2 ScreenToViewportPoint(Vector2 screen) const;
  Vector2 ViewportToScreenPoint(Vector2 viewport) const;

 private:
  // The camera-space direction (z = 1) of a viewport point.
  Vector3 CameraDirection(Vector2 viewport) const;
};

class CameraRig final : public EngineSystem {
 public:
  // The rig of the running engine (created on first use).
  static CameraRig& Main();

  // Placement, lens and screen as of now.
  CameraView view() const;
  CameraState state() const;

  // Reads position and rotation from transform from now on (nullptr unbinds, keeping the
  // transform's last placement). A destroyed transform unbinds itself; the rig then keeps
  // the placement it last read or set.
  void Bind(Transform* transform);
  Transform* boundTransform() const { return Bound(); }
  // Moves the bound transform, or the rig's own placement when nothing is bound.
  void SetPose(Vector3 position, Quaternion rotation);
  const Lens& lens() const { return _lens; }
  void SetLens(const Lens& lens);
  void SetFieldOfView(float degrees);

  Vector2 screenSize() const;
  // Pins the size, pixels; a size below one pixel (a minimised window) counts as one.
  void SetScreenSize(float width, float height);

  Vector3 WorldToScreenPoint(Vector3 world) const { return view().WorldToScreenPoint(world); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return view().ScreenToWorldPoint(screen); }
  Ray ScreenPointToRay(Vector2 screen) const { return view().ScreenPointToRay(screen); }

 private:
  Transform* Bound() const;
  mutable Ref<Transform> _bound;
  mutable int64_t _searchedFrame = -1;
  mutable Vector3 _position;
  mutable Quaternion _rotation;
  Lens _lens;
  Vector2 _screenSize{kHeadlessScreenWidth, kHeadlessScreenHeight};
  bool _screenSizePinned = false;
};

}  // namespace cantoss::camera
