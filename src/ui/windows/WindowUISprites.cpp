/*
 * Hands out pooled images that follow a world target, with an optional endless pulse. Each
 * hand-out passes the image a callback that ends the pulse, restores the scale and returns the
 * image to the pool, so a reused image carries nothing over from the last pulse.
 */
#include "ui/windows/WindowUISprites.h"

#include "platform/engine/Registration.h"
#include "platform/tween/Tween.h"
#include "ui/windows/detail/PooledWindowCheck.h"

namespace cantoss {

namespace {
constexpr float kPulseScale = 1.5f;
}  // namespace

void WindowUISprites::Initialize() {
  WindowBase::Initialize();
  _spritesQueue.Fill(imageSprite.get(), transform(), minSprites);
}

GameObject* WindowUISprites::AddImageAtWorldPosition(Ref<ui::Sprite> sprite, Color color, Transform* target) {
  return AddImageAtWorldPosition(sprite, color, target, true);
}

GameObject* WindowUISprites::AddImageAtWorldPosition(Ref<ui::Sprite> sprite, Color color, Transform* target, bool canTween) {
  ImageAtWorldPosition* image = _spritesQueue.Take(imageSprite.get(), transform());
  if (image == nullptr) return nullptr;
  image->gameObject().SetActive(true);
  tween::Tween pulse;
  if (canTween) {
    // Yoyo with -1 loops runs until killed. At the default 0.83 s the scale goes from 1 to 1.5 at
    // 0.83 s and is back at 1 at 1.66 s.
    pulse = tween::ScaleTo(image->transform(), kPulseScale, tweenDuration)
                .SetEase(tween::Ease::InOutQuad)
                .SetLoops(-1, tween::LoopType::Yoyo);
  }
  // The callback holds its own copy of the tween handle, and is mutable so that it can call Kill
  // on it.
  image->Setup(sprite, color, target, [window = Ref<WindowUISprites>(this), self = Ref<ImageAtWorldPosition>(image), pulse]() mutable {
    // Killed before the scale is reset, or the pulse could overwrite it, and before the null
    // check, so it ends even if the image is gone.
    pulse.Kill();
    ImageAtWorldPosition* widget = self.get();
    if (widget == nullptr) return;
    // A later use without a pulse never sets the scale, so it would keep whatever size the pulse
    // stopped at.
    widget->transform().SetLocalScale(Vector3::one());
    if (WindowUISprites* w = window.get()) w->_spritesQueue.Return(widget);
  });
  return &image->gameObject();
}

namespace {
std::string CheckSprites(const WindowUISprites& window) {
  // Written as a negated range so that NaN, for which both comparisons are false, is rejected too;
  // 0 fails and 60 passes.
  if (!(window.tweenDuration > 0.0f && window.tweenDuration <= 60.0f)) {
    return "tweenDuration: must be above 0 and at most 60 seconds, got " + std::to_string(window.tweenDuration);
  }
  return detail::CheckPooledWidget<ImageAtWorldPosition>(window.imageSprite, "imageSprite", "ImageAtWorldPosition",
                                                         window.minSprites, "minSprites");
}
}  // namespace

struct WindowUISprites::Registration {
  static void Describe(TypeBuilder<WindowUISprites>& t) {
    t.Base<WindowBase>();
    t.Field("imageSprite", &WindowUISprites::imageSprite);
    t.Field("minSprites", &WindowUISprites::minSprites);
    t.Field("tweenDuration", &WindowUISprites::tweenDuration);
    t.Check(&CheckSprites);
  }
};

CANTOSS_TYPE(WindowUISprites) { WindowUISprites::Registration::Describe(t); }

}  // namespace cantoss
