/*
 * Works out how many pixels one canvas unit covers and uses that to fit a root canvas's rect to
 * the screen. Enabling a canvas places it, then registers it with the UI system; disabling removes
 * it. Whether it is a root is found by walking the parents on each call, so reparenting leaves
 * nothing stale.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cantoss::ui {

// Blending logarithms makes halving and doubling cancel out: ratios 0.5 and 2 at match 0.5 give -1
// and 1, so scale 1. A non-positive size, which has no usable logarithm, also gives 1.
float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

float Canvas::scaleFactor() const {
  const Vector2 screen(static_cast<float>(render::Screen::width()), static_cast<float>(render::Screen::height()));
  // Asked every frame and by every query, for a screen that seldom changes.
  if (screen != _scaledScreen || referenceResolution != _scaledReference || matchWidthOrHeight != _scaledMatch) {
    _scale = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    _scaledScreen = screen;
    _scaledReference = referenceResolution;
    _scaledMatch = matchWidthOrHeight;
  }
  return _scale;
}

RectTransform& Canvas::rectTransform() { return RectTransform::Require(gameObject()); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Keeps climbing past the first match, so the outermost wins.
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

void Canvas::PlaceOnScreen() {
  if (!isRootCanvas()) return;
  const float s = scaleFactor();
  const Vector2 screen(static_cast<float>(render::Screen::width()), static_cast<float>(render::Screen::height()));
  RectTransform& rt = rectTransform();
  rt.Sync();
  rt._anchorMin = Vector2::zero();
  rt._anchorMax = Vector2::zero();
  rt._pivot = Vector2(0.5f, 0.5f);
  // With both anchors at one point sizeDelta is the whole size. Dividing by s offsets the local
  // scale set below: 540 pixels at s = 0.5 become 1080 units.
  rt._sizeDelta = screen / s;
  rt._anchoredPosition = screen * 0.5f;
  rt.Write(Rect());
  const Vector3 scale(s, s, 1.0f);
  if (transform().localScale() != scale) transform().SetLocalScale(scale);
}

void Canvas::OnEnable() {
  PlaceOnScreen();
  ui::UiSystem::Get().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // Unlike OnEnable, this accepts that there may be no UI system.
  if (auto* system = Engine::Current().FindSystem<ui::UiSystem>()) system->RemoveCanvas(*this);
}

CANTOSS_TYPE(Canvas) {
  t.Base<Component>();
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace cantoss::ui
