#pragma once
// CanvasGroup: opacity and input switches for an object and everything below it. Groups
// nest: the opacities along the way up multiply, and interactable / blocksRaycasts hold
// only where every group up the chain allows them, up to and including the first group
// with ignoreParentGroups. A disabled group counts for nothing.
//
// alpha 0 hides the subtree without disabling it; a hidden window keeps blocksRaycasts
// false so that fingers reach what is under it. Values are read when the UI system lays
// out, draws or routes a pointer, so tweens may change them at any time.
#include "platform/engine/Component.h"
#include "platform/tween/ColorTarget.h"

namespace cantoss::ui {

// A fade target of tweens and tween animations: a colour tween reaches only its alpha.
class CanvasGroup final : public Component, public tween::ColorTarget {
 public:
  float alpha = 1.0f;  // 0..1 (clamped where it is used)
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  Color GetTweenColor() const override { return {1, 1, 1, alpha}; }
  void SetTweenColor(const Color& c) override { alpha = c.a; }

  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // What the groups at and above go combine to.
  static State Resolve(const GameObject& go);
  // Combines the group on one object with what the groups above it gave.
  static State Combine(const CanvasGroup* group, const State& above);
};

}  // namespace cantoss::ui
