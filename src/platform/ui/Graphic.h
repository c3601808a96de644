#pragma once
// Graphic: the base of everything a canvas draws (Image, TextLabel). Graphics draw in the
// order of the hierarchy, parents before children and siblings in order, so what comes
// later covers what came before; pointer rays hit the last-drawn graphic under them that
// is a raycastTarget (see UiSystem.h). Colours are straight alpha; the canvas groups above
// multiply the alpha when drawing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"
#include "platform/tween/ColorTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

namespace cantoss::ui {

class UiSystem;

// A colour target of tweens and tween animations: they drive `color` (not the tint).
class Graphic : public Component, public tween::ColorTarget {
 public:
  Color color = Color::white();
  // Whether pointer rays stop at this graphic (and reach its object's handlers).
  bool raycastTarget = true;

  RectTransform& rectTransform();

  // A colour over `color` that belongs to whoever drives the graphic's look (a button's
  // pressed and disabled tints, a toggle's shown or hidden mark); white by default.
  Color tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }
  // color * tint: what the vertices get before the groups' alpha.
  Color drawColor() const { return color * _tint; }

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& c) override { color = c; }

  // Sizes a layout group gives the graphic when it controls the size; -1: no opinion.
  virtual float preferredWidth() { return -1.0f; }
  virtual float preferredHeight() { return -1.0f; }
  // The preferred height for a given width (text wraps at it); preferredHeight() measures
  // at the rect's current width.
  virtual float preferredHeightAt(float width) {
    (void)width;
    return preferredHeight();
  }

  // Adds the graphic's triangles for its rect, in local space. pixelsPerUnit is how many
  // screen pixels one local unit covers (text renders its glyphs at that density).
  virtual void BuildMesh(ui::UiMesh& mesh, const Rect& rect, float pixelsPerUnit) = 0;

 protected:
  // Whether what BuildMesh makes may differ from the last mesh built, beyond the rect, the
  // draw colour and the screen density (the UI system compares those itself). Called once
  // per draw; an override compares its own fields with the ones it last built from, so a
  // graphic that stays the same is not rebuilt. The default always rebuilds.
  virtual bool MeshInputsChanged() { return true; }

 private:
  friend class ui::UiSystem;
  // The screen-space triangles of the last draw and what they were made from: a frame that
  // draws the graphic as before hands the same triangles to the 2D canvas without building.
  struct EffectKey {
    const void* effect = nullptr;
    Color color;
    Vector2 distance;
    bool useGraphicAlpha = false;
    bool operator==(const EffectKey&) const = default;
  };
  struct DrawCache {
    bool valid = false;
    Rect rect;
    Matrix4x4 toWorld;
    float pixelsPerUnit = 0;
    float alpha = 0;
    Color color;
    std::vector<EffectKey> effects;
    ui::UiMesh screen;
  };
  Color _tint = Color::white();
  DrawCache _drawn;
};

}  // namespace cantoss::ui
