/*
 * Helps widgets find their camera and root canvas and place themselves over a world point.
 */
#include "ui/widgets/WorldAnchor.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiExtensions.h"

namespace cantoss::widgets {

render::Camera* CameraOrMain(Ref<render::Camera>& cached) {
  // With no main camera the cache stays empty, so the next call looks again.
  if (!cached) cached = render::Camera::main();
  return cached.get();
}

ui::RectTransform* RootRect(const Component& component) {
  Transform* root = component.transform().root();
  return root != nullptr ? root->gameObject().GetComponent<ui::RectTransform>() : nullptr;
}

void PlaceOver(ui::RectTransform* rect, Vector3 world, const render::Camera* camera, const ui::RectTransform* canvas) {
  // A missing piece leaves the rectangle where it was, so callers can pass the lookup results on
  // unchecked.
  if (rect == nullptr || camera == nullptr || canvas == nullptr) return;
  ui::Extensions::SetPositionInCanvas(*rect, world, *camera, *canvas);
}

}  // namespace cantoss::widgets
