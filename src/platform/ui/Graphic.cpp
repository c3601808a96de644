/*
 * Ties a graphic's enabling and disabling to the shared layout stamp.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Registration.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/RectTransform.h"

namespace cantoss::ui {

RectTransform& Graphic::rectTransform() { return RectTransform::Require(gameObject()); }

// Either way the stamp only grows, so an enable followed by a disable still leaves it changed.
void Graphic::OnEnable() { ++LayoutEdits::stamp; }
void Graphic::OnDisable() { ++LayoutEdits::stamp; }

CANTOSS_TYPE(Graphic) {
  t.Base<Component>();
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace cantoss::ui
