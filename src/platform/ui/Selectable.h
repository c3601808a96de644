#pragma once
// Selectable: the base of the widgets a finger works (Button, Toggle, Slider): an
// interactable switch, and a colour tint of its target graphic for each state (normal,
// pressed, disabled) applied over the graphic's own colour, never changing it.
// A widget is interactable when its own flag is set and every canvas group above lets
// interaction through; a widget that is not still stops pointer rays (its graphic does),
// it just does nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEvents.h"

namespace cantoss::ui {

class Graphic;

enum class SelectableTransition { None = 0, ColorTint = 1 };

struct ColorBlock {
  using CantossSerializable = void;
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // kept for scene data; tints change at once
};

class Selectable : public Component, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  // The graphic the tint goes on; empty: the Graphic on this object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // Own flag and every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }
  Graphic* image() const;

  // Puts the tint of the current state on the target graphic (the UI system calls it each
  // pass; widgets call it when their state changes).
  void UpdateTint();

 public:
  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(ui::PointerEventData& event) override;
  void OnPointerUp(ui::PointerEventData& event) override;

 private:
  bool _pressed = false;
};

}  // namespace cantoss::ui
