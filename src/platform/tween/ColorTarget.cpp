#include "platform/tween/ColorTarget.h"

namespace cantoss::tween {

namespace {

// The target is reached through the pointer captured here; the tween's target (the same
// object seen as an Object) guards it, so the pointer is used only while it is alive.
detail::TweenerSpec ColorSpec(ColorTarget& target, Color end, float duration) {
  detail::TweenerSpec spec;
  spec.kind = detail::ValueKind::Color;
  ColorTarget* p = &target;
  spec.get = [p](Object*, detail::Value& out) { out = detail::ValueTraits<Color>::Pack(p->GetTweenColor()); };
  spec.set = [p](Object*, const detail::Value& in) { p->SetTweenColor(detail::ValueTraits<Color>::Unpack(in)); };
  spec.end = detail::ValueTraits<Color>::Pack(end);
  spec.duration = duration;
  spec.target = dynamic_cast<const Object*>(&target);
  return spec;
}

}  // namespace

Tween ColorTo(ColorTarget& target, Color end, float duration) {
  return detail::CreateTweener(ColorSpec(target, end, duration));
}

Tween FadeTo(ColorTarget& target, float alpha, float duration) {
  detail::TweenerSpec spec = ColorSpec(target, Color(0, 0, 0, alpha), duration);
  spec.shape = detail::Shape::AlphaOnly;
  return detail::CreateTweener(std::move(spec));
}

}  // namespace cantoss::tween
