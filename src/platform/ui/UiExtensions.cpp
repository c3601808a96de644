/*
 * Helpers that set text, colour, visibility, click actions and position on UI objects, tying
 * visibility to content: an object with nothing to show is switched off. The button functions find
 * the label in the button's subtree and still set the button's own state when there is none.
 */
#include "platform/ui/UiExtensions.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace cantoss::ui::Extensions {

namespace {
// Passing true matters because AutoEnable switches off a label whose text is empty; it must still
// be found when text comes back.
TextLabel* LabelUnder(Button& button) { return button.gameObject().GetComponentInChildren<TextLabel>(true); }
}  // namespace

void TrySetText(TextLabel* label, std::string_view text) {
  if (label == nullptr) return;
  label->SetText(text);
  AutoEnable(*label);
}

void TrySetColor(Graphic* graphic, Color color) {
  if (graphic != nullptr) graphic->color = color;
}

void TrySetChildrenColor(Transform& parent, Color color) {
  // A child without a Graphic passes null, which TrySetColor ignores.
  for (Transform* child : parent.children()) TrySetColor(child->gameObject().GetComponent<Graphic>(), color);
}

std::vector<Transform*> GetChildren(const Transform& transform) { return transform.children(); }

void TrySetActive(GameObject* go, bool active) {
  if (IsAlive(go)) go->SetActive(active);
}

void AutoEnable(TextLabel& label) { label.gameObject().SetActive(!label.text->empty()); }

void SetButtonDetails(Button& button, std::string_view text, std::function<void()> action, Color fontColor) {
  // Read before action is moved from, after which testing it would not be reliable.
  const bool hasAction = static_cast<bool>(action);
  if (TextLabel* label = LabelUnder(button)) {
    label->SetText(text);
    label->color = fontColor;
  }
  SetButtonAction(button, std::move(action));
  button.gameObject().SetActive(hasAction || !text.empty());
}

void SetButtonText(Button& button, std::string_view text) {
  if (TextLabel* label = LabelUnder(button)) label->SetText(text);
  button.gameObject().SetActive(!text.empty());
}

void SetButtonAction(Button& button, std::function<void()> action) {
  // Clearing first makes each call replace the last action instead of stacking onto it; an empty
  // action just clears.
  button.onClick.RemoveAllListeners();
  if (action) button.onClick.AddListener(std::move(action));
}

void SetPositionInCanvasFromViewport(RectTransform& rect, Vector2 viewport, const RectTransform& canvasRect) {
  const Vector2 size = canvasRect.rect().size();
  // On a 1920 x 1080 canvas, viewport (0.75, 0.5) gives (1440 - 960, 540 - 540) = (480, 0).
  rect.SetAnchoredPosition(Vector2(viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f));
}

void SetPositionInCanvas(RectTransform& rect, Vector3 worldPosition, const render::Camera& camera,
                         const RectTransform& canvasRect) {
  const Vector3 v = camera.WorldToViewportPoint(worldPosition);
  // Depth in v.z is dropped and does not affect where the widget lands.
  SetPositionInCanvasFromViewport(rect, Vector2(v.x, v.y), canvasRect);
}

std::string ToSentence(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Looks at each letter alone and only at ASCII capitals, so "HUDText" becomes "H U D Text",
    // and a capital already after a space gets a second one.
    if (i > 0 && c >= 'A' && c <= 'Z') out.push_back(' ');
    out.push_back(c);
  }
  return out;
}

std::string GetTemplateResourcePath(const Template*) { return {}; }

}  // namespace cantoss::ui::Extensions
