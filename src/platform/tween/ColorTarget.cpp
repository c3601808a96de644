#include "platform/tween/ColorTarget.h"

namespace cantoss::tween {

namespace {

// The target is reached through the pointer captured here; the tween's target (the same
// object seen as an Object) guards it, so the pointer is used only while it is alive.
detail::TweenerSetup ColorSpec(ColorTarget& target, Color end, float duration) {
  detail::TweenerSetup setup;
  setup.kind = detail::ValueKind::Color;
  ColorTarget* p = &target;
  setup.get = [p](Object*, detail::Value& out) { out = detail::ValueTraits<Color>::Pack(p->GetTweenColor()); };
  setup.set = [p](Object*, const detail::Value& in) { p->SetTweenColor(detail::ValueTraits<Color>::Unpack(in)); };
  setup.end = detail::ValueTraits<Color>::Pack(end);
  setup.duration = duration;
  setup.target = dynamic_cast<const Object*>(&target);
  return setup;
}

}  // namespace

Tween ColorTo(ColorTarget& target, Color end, float duration) {
  return detail::CreateTweener(ColorSpec(target, end, duration));
}

Tween FadeTo(ColorTarget& target, float alpha, float duration) {
  detail::TweenerSetup setup = ColorSpec(target, Color(0, 0, 0, alpha), duration);
  setup.shape = detail::Shape::AlphaOnly;
  return detail::CreateTweener(std::move(setup));
}

}  // namespace cantoss::tween
