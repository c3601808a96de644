#include "match/launcher/ArrowWorldPanel.h"

#include "platform/engine/FieldCodec.h"

namespace cantoss {

Transform* ArrowWorldPanel::ArrowDirectionTransform() const {
  Transform* pivot = _arrowDirectionTransform.get();
  return pivot != nullptr ? pivot : &transform();
}

Vector3 ArrowWorldPanel::GetForceDirection() const { return ArrowDirectionTransform()->up().normalized(); }

void ArrowWorldPanel::ChangePullArrowRectY(float newSize) {
  RectTransform* body = pullArrowTransform.get();
  if (body == nullptr) return;
  body->SetSizeDelta({body->sizeDelta().x, maxDistance * newSize});
}

struct ArrowWorldPanel::Registration {
  static void Describe(TypeBuilder<ArrowWorldPanel>& t) {
    t.Base<Component>();
    t.Field("ArrowDirectionTransform", &ArrowWorldPanel::_arrowDirectionTransform);
    t.Field("pullArrowTransform", &ArrowWorldPanel::pullArrowTransform);
    t.Field("maxDistance", &ArrowWorldPanel::maxDistance);
    t.Field("UnitInterval", &ArrowWorldPanel::_unitInterval);
    t.Method("OverrideRatioValue", &ArrowWorldPanel::OverrideRatioValue);
    t.Method("ChangePullArrowRectY", &ArrowWorldPanel::ChangePullArrowRectY);
  }
};

CANTOSS_TYPE(ArrowWorldPanel) { ArrowWorldPanel::Registration::Describe(t); }

}  // namespace cantoss
