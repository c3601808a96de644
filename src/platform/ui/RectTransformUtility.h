#pragma once
// Conversions between screen points, world points and points inside a UI rect. On a
// screen-space canvas world positions are screen pixels, so the camera is nullptr there;
// with a camera, a screen point is taken onto the rect's plane along the camera's ray
// (the world object's screen point, for WorldToScreenPoint).
#include "platform/math/Math.h"

namespace cantoss::render {

class Camera;
}  // namespace cantoss::render

namespace cantoss::ui {
class RectTransform;

namespace RectTransformUtility {

// The screen point of a world point.
Vector2 WorldToScreenPoint(const render::Camera* camera, const Vector3& world);
// The point of rect's plane under the screen point, in world space; false when the ray
// runs parallel to the plane.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const render::Camera* camera,
                                        Vector3& world);
// The same point in rect's local space (pivot at the origin, as rect.rect()).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const render::Camera* camera,
                                        Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const render::Camera* camera = nullptr);

}  // namespace RectTransformUtility
}  // namespace cantoss::ui
