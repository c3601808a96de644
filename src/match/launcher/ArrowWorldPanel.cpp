/*
 * Turns a power ratio into a drawn arrow. ChangePullArrowRectY stores the length as the height of
 * the body's rectangle, and Draw reads it back through DrawnLength to place the shaft and head, so
 * Draw must follow any change of that height. Direction comes separately, from the pivot's up
 * axis. The stored power is separate too: changing the length leaves it as it was.
 */
#include "match/launcher/ArrowWorldPanel.h"

#include <algorithm>

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

// Never null, so GetForceDirection can use the result unchecked.
Transform* ArrowWorldPanel::ArrowDirectionTransform() const {
  Transform* pivot = _arrowDirectionTransform.get();
  return pivot != nullptr ? pivot : &transform();
}

Vector3 ArrowWorldPanel::GetForceDirection() const { return ArrowDirectionTransform()->up().normalized(); }

void ArrowWorldPanel::Start() { Draw(); }

void ArrowWorldPanel::ChangePullArrowRectY(float newSize) {
  ui::RectTransform* body = pullArrowTransform.get();
  if (body == nullptr) return;
  // newSize isn't clamped here; with the default maxDistance, 0.5 gives a height of about 54.3.
  body->SetSizeDelta({body->sizeDelta().x, maxDistance * newSize});
  Draw();
}

float ArrowWorldPanel::DrawnLength() const {
  const ui::RectTransform* body = pullArrowTransform.get();
  if (body == nullptr) return 0.0f;
  // A negative height counts as empty, so Draw hides the parts instead of flipping them.
  return std::max(0.0f, body->sizeDelta().y);
}

// The body's pivot is its base (pivot y 0 in the scene), so the parts are laid out from the
// body's origin up its y axis; their x and z, rotation and other scale axes are the scene's.
void ArrowWorldPanel::Draw() {
  const float length = DrawnLength();
  const bool shown = length > 0.0f;
  if (Transform* shaft = shaftTransform.get()) {
    shaft->gameObject().SetActive(shown);
    if (shown) {
      Vector3 position = shaft->localPosition();
      Vector3 scale = shaft->localScale();
      // The mesh is centred on its origin, so half the length puts its lower end on the base: at
      // length 50 it sits at 25 and spans 0 to 50.
      position.y = length * 0.5f;
      scale.y = length;
      shaft->SetLocalPosition(position);
      shaft->SetLocalScale(scale);
    }
  }
  if (Transform* head = headTransform.get()) {
    head->gameObject().SetActive(shown);
    if (shown) {
      Vector3 position = head->localPosition();
      position.y = length;
      head->SetLocalPosition(position);
    }
  }
}

// Being nested, this struct can take the addresses of the private fields registered below.
struct ArrowWorldPanel::Registration {
  static void Describe(TypeBuilder<ArrowWorldPanel>& t) {
    t.Base<Component>();
    t.Field("ArrowDirectionTransform", &ArrowWorldPanel::_arrowDirectionTransform);
    t.Field("pullArrowTransform", &ArrowWorldPanel::pullArrowTransform);
    t.Field("maxDistance", &ArrowWorldPanel::maxDistance);
    t.Field("shaftTransform", &ArrowWorldPanel::shaftTransform);
    t.Field("headTransform", &ArrowWorldPanel::headTransform);
    t.Field("UnitInterval", &ArrowWorldPanel::_unitInterval);
    t.Method("OverrideRatioValue", &ArrowWorldPanel::OverrideRatioValue);
    t.Method("ChangePullArrowRectY", &ArrowWorldPanel::ChangePullArrowRectY);
  }
};

CANTOSS_TYPE(ArrowWorldPanel) { ArrowWorldPanel::Registration::Describe(t); }

}  // namespace cantoss
