#pragma once
// What the widgets over the table share: the main camera, looked up on first use and again
// whenever it has gone, and the root canvas their anchored position is measured in.
#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss {
class Component;
}  // namespace cantoss

namespace cantoss::render {
class Camera;
}  // namespace cantoss::render

namespace cantoss::ui {
class RectTransform;
}  // namespace cantoss::ui

namespace cantoss::widgets {

// The cached camera, or the main camera (cached) when it has gone; nullptr without one.
render::Camera* CameraOrMain(Ref<render::Camera>& cached);
// The rectangle of the root object above component (the canvas a window draws in).
ui::RectTransform* RootRect(const Component& component);
// Puts rect over a world point; nothing without a camera or a canvas.
void PlaceOver(ui::RectTransform* rect, Vector3 world, const render::Camera* camera, const ui::RectTransform* canvas);

}  // namespace cantoss::widgets
