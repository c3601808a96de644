/*
 * Keeps a fade's colour and alpha and passes changes made through its setters to one display
 * shared by all fades. Without a display, or while the component is inactive, the values are
 * stored and nothing is shown; OnEnable then presents the current state.
 */
#include "platform/script/ScreenFade.h"

#include "platform/engine/Registration.h"
#include "platform/math/Mathf.h"

namespace cantoss::script {

namespace {
FadeDisplay*& Display() {
  static FadeDisplay* display = nullptr;
  return display;
}
}  // namespace

void ScreenFade::SetDisplay(FadeDisplay* display) { Display() = display; }
FadeDisplay* ScreenFade::display() { return Display(); }

void ScreenFade::SetAlpha(float alpha) {
  _alpha = Mathf::Clamp01(alpha);
  Show();
}

void ScreenFade::SetColor(const Color& c) {
  color = c;
  Show();
}

// A colour alpha of 0.5 at a fade alpha of 0.5 is drawn at 0.25.
Color ScreenFade::shownColor() const { return Color(color.r, color.g, color.b, color.a * _alpha); }

void ScreenFade::Show() const {
  if (FadeDisplay* d = Display(); d != nullptr && isActiveAndEnabled()) d->ShowFade(*this);
}

void ScreenFade::OnEnable() { Show(); }

void ScreenFade::OnDisable() {
  if (FadeDisplay* d = Display()) d->HideFade(*this);
}

CANTOSS_TYPE(ScreenFade) {
  t.Base<Component>();
  t.FullName("cantoss.script.ScreenFade");
  t.Field("color", &ScreenFade::color);
}

}  // namespace cantoss::script
