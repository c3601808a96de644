#pragma once
// Small conveniences over the UI toolkit that game code calls from many places
// (Extensions::TrySetText(label, text)). Labels and graphics may be absent: the "Try"
// operations then do nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss {

class GameObject;
class Template;
class Transform;
}  // namespace cantoss

namespace cantoss::ui {
class Button;
class Graphic;
class RectTransform;
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss::render {
class Camera;
}  // namespace cantoss::render

namespace cantoss::ui {

namespace Extensions {

// Sets the text, and shows the label's object exactly when the text is not empty.
void TrySetText(TextLabel* label, std::string_view text);
inline void TrySetText(const Ref<TextLabel>& label, std::string_view text) { TrySetText(label.get(), text); }
void TrySetColor(Graphic* graphic, Color color);
inline void TrySetColor(const Ref<Graphic>& graphic, Color color) { TrySetColor(graphic.get(), color); }
// Colours every direct child that has a graphic.
void TrySetChildrenColor(Transform& parent, Color color);
// The direct children in order; empty when there are none.
std::vector<Transform*> GetChildren(const Transform& transform);
// Sets the active state of an object that still exists.
void TrySetActive(GameObject* go, bool active);
inline void TrySetActive(const Ref<GameObject>& go, bool active) { TrySetActive(go.get(), active); }
// Shows the label's object exactly when its text is not empty.
void AutoEnable(TextLabel& label);

// The label under the button (the first one in its subtree, hidden ones included) gets
// the text in fontColor; then SetButtonAction; then the button's object is shown exactly
// when it has an action or a non-empty text.
void SetButtonDetails(Button& button, std::string_view text, std::function<void()> action, Color fontColor);
// The label under the button gets the text (its colour kept); the button's object is shown
// exactly when the text is not empty.
void SetButtonText(Button& button, std::string_view text);
// Drops every click listener added in code (scene-bound ones stay), then adds action.
void SetButtonAction(Button& button, std::function<void()> action);

// Puts a widget over a world position: the anchored position becomes the viewport point
// (0..1) times the root canvas's size, less half that size (for widgets anchored at the
// middle of the root canvas).
void SetPositionInCanvas(RectTransform& rect, Vector3 worldPosition, const render::Camera& camera,
                         const RectTransform& canvasRect);
void SetPositionInCanvasFromViewport(RectTransform& rect, Vector2 viewportPoint, const RectTransform& canvasRect);

// A space before every upper-case letter but the first: "HelloWorld" -> "Hello World".
std::string ToSentence(std::string_view text);
// Always "": templates are not tracked back to resource paths.
std::string GetTemplateResourcePath(const Template* source);

}  // namespace Extensions
}  // namespace cantoss::ui
