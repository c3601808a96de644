#pragma once
// ScreenFade: the colour that covers the screen during a scene transition, with an alpha
// (0 clear, 1 opaque) that the transition drives. Drawing it is the business of whoever
// installs a FadeDisplay (the UI toolkit or the renderer); a headless run has none, and the
// transition just takes its time.
#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace cantoss::script {

class ScreenFade;

class FadeDisplay {
 public:
  virtual ~FadeDisplay() = default;
  // The fade's colour or alpha changed (also called once when it appears).
  virtual void ShowFade(const ScreenFade& fade) = 0;
  // The fade went away (disabled or destroyed).
  virtual void HideFade(const ScreenFade& fade) = 0;
};

class ScreenFade final : public Component {
 public:
  // The covering colour; its own alpha multiplies `alpha`.
  Color color = Color::black();

  float alpha() const { return _alpha; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  void SetColor(const Color& c);
  // The colour as drawn: color with its alpha times alpha().
  Color shownColor() const;

  // The display used from now on (nullptr: none). Whoever installs one removes it before it
  // goes away.
  static void SetDisplay(FadeDisplay* display);
  static FadeDisplay* display();

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show() const;
  float _alpha = 0.0f;
};

}  // namespace cantoss::script
