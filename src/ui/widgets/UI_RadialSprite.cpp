/*
 * Switches an icon slot between its plain and its checked look. OnEnable restores the plain one,
 * so disabling and enabling the object is what undoes EnableCheckMark; the class has no other way
 * back.
 */
#include "ui/widgets/UI_RadialSprite.h"

#include "platform/engine/Registration.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"

namespace cantoss {

void UI_RadialSprite::Awake() {
  // The outline is looked up on the icon's object, not on this one; without it the outline steps
  // are skipped.
  if (ui::Image* icon = image.get()) _outline = icon->gameObject().GetComponent<ui::Outline>();
}

void UI_RadialSprite::OnEnable() {
  SetImageAlpha(1.0f);
  if (GameObject* mark = checkMark.get()) mark->SetActive(false);
  if (ui::Outline* outline = _outline.get()) outline->SetEnabled(true);
}

void UI_RadialSprite::SetSprite(Ref<ui::Sprite> sprite) {
  if (ui::Image* icon = image.get()) icon->sprite = sprite;
}

void UI_RadialSprite::EnableCheckMark() {
  SetImageAlpha(chekMarkEnabledAlpha);
  if (GameObject* mark = checkMark.get()) mark->SetActive(true);
  if (ui::Outline* outline = _outline.get()) outline->SetEnabled(false);
}

void UI_RadialSprite::SetImageAlpha(float alpha) {
  // Changes opacity alone, so the icon keeps its tint.
  if (ui::Image* icon = image.get()) icon->color.a = alpha;
}

struct UI_RadialSprite::Registration {
  static void Describe(TypeBuilder<UI_RadialSprite>& t) {
    t.Base<Component>();
    t.Field("image", &UI_RadialSprite::image);
    t.Field("checkMark", &UI_RadialSprite::checkMark);
    t.Field("chekMarkEnabledAlpha", &UI_RadialSprite::chekMarkEnabledAlpha);
  }
};

CANTOSS_TYPE(UI_RadialSprite) { UI_RadialSprite::Registration::Describe(t); }

}  // namespace cantoss
