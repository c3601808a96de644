#pragma once
// Canvas: the root of a screen-space UI tree, drawn over the 3D scene. Its RectTransform is
// the screen: on a screen of W x H pixels the canvas is W / s x H / s canvas units, where the
// scale s compares the screen with the reference resolution (1080 x 1920 by default):
//   s = 2 ^ lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight)
// matchWidthOrHeight is 0 by default: the game is laid out for its width, so a 1080-pixel
// wide screen shows 1080 units across whatever its height, and a taller phone shows more
// height. World positions under a canvas are screen pixels (origin bottom-left, y up).
//
// Canvases draw in ascending sortingOrder (then in the order they were enabled); a higher
// one is drawn over and hit before a lower one. A Canvas below another Canvas is part of
// the outer tree and adds nothing. The UI system keeps every enabled root canvas on the
// screen, laid out and drawn after LateUpdate (see UiSystem.h). A root canvas sets its own
// local position and scale; like any screen overlay it expects no moved or scaled parent.
#include "platform/engine/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/RectTransform.h"

namespace cantoss::ui {

class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  // Layout fields (LayoutEdits.h): they set the canvas's size.
  LayoutField<Vector2> referenceResolution = Vector2(1080.0f, 1920.0f);
  LayoutField<float> matchWidthOrHeight = 0.0f;  // 0: match the width, 1: the height

  // Screen pixels per canvas unit, for the screen as it is now.
  float scaleFactor() const;
  static float ScaleFor(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight);

  RectTransform& rectTransform();
  // No other Canvas above it.
  bool isRootCanvas() const;
  // The outermost Canvas at or above this one.
  Canvas* rootCanvas();

  // Places a root canvas's rect on the screen now; the UI system does it every frame.
  void PlaceOnScreen();

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // scaleFactor() and what it was worked out from.
  mutable float _scale = 1.0f;
  mutable Vector2 _scaledScreen{-1.0f, -1.0f};
  mutable Vector2 _scaledReference;
  mutable float _scaledMatch = 0.0f;
};

}  // namespace cantoss::ui
