/*
 * Fills a popup button's label, icon, colours, shadow and border from a settings value, and offers
 * presets for that value. Applying settings first makes the button clickable and visible again,
 * then may hide it for a delay or have its clickable state polled. Both run through the shared
 * RoutineLoader under the button's game object, which is also how they are cancelled. Without a
 * button nothing is applied, and other empty component references are skipped.
 */
#include "ui/popup/PopupButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiExtensions.h"
#include "services/audio/ButtonsSoundController.h"
#include "services/scheduler/RoutineLoader.h"
#include "ui/format/Constants.h"
#include "ui/popup/PopupText.h"
#include "ui/popup/UIAtlasController.h"

namespace cantoss {

namespace {

// Hides through the canvas group and leaves the game object active; with blocksRaycasts off, taps
// no longer land on the hidden button.
void SetGroupShown(ui::CanvasGroup* group, bool shown) {
  if (group == nullptr) return;
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

}  // namespace

// Every other preset starts from this one and so inherits its click sound. The controller is
// looked up at each click, so settings may be built before it exists, and a click without it is
// silent.
PopupButton::Settings PopupButton::Settings::DisabledDefault() {
  Settings s;
  s.soundAction = [] {
    if (ButtonsSoundController* sound = ButtonsSoundController::Instance()) sound->PlayButtonSound();
  };
  return s;
}

PopupButton::Settings PopupButton::Settings::DefaultOk() {
  Settings s = DisabledDefault();
  s.text = "OK";
  return s;
}

// Leaves the text to the caller. With justText the background turns clear and the border stays
// off, so the grey label stands without a button face once the delay has passed.
PopupButton::Settings PopupButton::Settings::GreyedTexWithDelay() {
  Settings s = DisabledDefault();
  s.justText = true;
  s.enableDelay = 2;
  s.fontColor = Color::grey();
  return s;
}

PopupButton::Settings PopupButton::Settings::YellowClaimButtonWithAd() {
  Settings s = DisabledDefault();
  s.useShine = true;
  s.text = "CLAIM";
  s.spriteName = "play";
  s.color = Constants::Colors::YellowButton();
  return s;
}

PopupButton::Settings PopupButton::Settings::YellowClaimButton() {
  Settings s = DisabledDefault();
  s.text = "CLAIM";
  s.color = Constants::Colors::YellowButton();
  return s;
}

PopupButton::Settings PopupButton::Settings::GreenGet3XButtonWithAd() {
  Settings s = DisabledDefault();
  s.useShine = true;
  s.text = "3X";
  s.spriteName = "play";
  s.color = Constants::Colors::GreenButton();
  return s;
}

PopupButton::Settings PopupButton::Settings::GreenButton() {
  Settings s = DisabledDefault();
  s.text = "";
  s.spriteName = "play";
  s.color = Constants::Colors::GreenButton();
  return s;
}

PopupButton::Settings PopupButton::Settings::BlueButtonWithShine() {
  Settings s = DisabledDefault();
  s.useShine = true;
  s.color = Constants::Colors::BlueButton();
  return s;
}

PopupButton::Settings PopupButton::Settings::BlueButtonWithoutShine() {
  Settings s = DisabledDefault();
  s.color = Constants::Colors::BlueButton();
  return s;
}

// The callbacks take no part, so two equal settings can still act differently when clicked.
bool operator==(const PopupButton::Settings& a, const PopupButton::Settings& b) {
  return a.useBorder == b.useBorder && a.useShine == b.useShine && a.justText == b.justText &&
         a.spritePositionRight == b.spritePositionRight && a.text == b.text && a.spriteName == b.spriteName &&
         a.enableDelay == b.enableDelay && a.fontColor == b.fontColor && a.color == b.color;
}

// Covers the same fields as operator==, so that equal settings hash alike; a field added to one
// belongs in the other.
int32_t PopupButton::Settings::GetHashCode() const {
  int32_t h = useBorder ? 1 : 0;
  h = HashCombine(h, useShine ? 1 : 0);
  h = HashCombine(h, justText ? 1 : 0);
  h = HashCombine(h, spritePositionRight ? 1 : 0);
  h = HashCombine(h, HashOf(text));
  h = HashCombine(h, HashOf(spriteName));
  h = HashCombine(h, HashOf(enableDelay));
  h = HashCombine(h, HashOf(fontColor));
  return HashCombine(h, HashOf(color));
}

void PopupButton::SetButtonDetails(const Settings& settings) const {
  ui::Button* b = button.get();
  if (b == nullptr) return;
  GameObject& go = b->gameObject();
  b->interactable = true;
  SetGroupShown(canvasGroup.get(), true);

  ui::Extensions::SetButtonDetails(*b, settings.text ? *settings.text : std::string(), settings.action, settings.fontColor);
  if (settings.soundAction) b->onClick.AddListener(settings.soundAction);
  b->transform().SetLocalScale(Vector3::one());

  if (ui::Image* icon = image.get()) {
    ui::Sprite* sprite = UIAtlasController::Sprite(settings.spriteName);
    icon->sprite = Ref<ui::Sprite>(sprite);
    icon->gameObject().SetActive(sprite != nullptr);
    // Both branches set the order, so a reused button does not keep the side chosen by earlier
    // settings.
    if (settings.spritePositionRight) {
      icon->transform().SetAsLastSibling();
    } else {
      icon->transform().SetAsFirstSibling();
    }
  }

  if (ui::Image* graphic = go.GetComponent<ui::Image>()) {
    graphic->color = settings.justText ? Color::clear() : settings.color;
    if (ui::Shadow* shadow = go.GetComponent<ui::Shadow>()) {
      // A fifth of the way to black: a channel of 0.5 becomes 0.4.
      shadow->effectColor = Color::Lerp(settings.color, Color::black(), 0.2f);
    }
  }

  RoutineLoader* scheduler = RoutineLoader::Instance();
  // Runs even when the new settings have no delay: a pending action from earlier settings could
  // otherwise change the group after this call has set it.
  if (scheduler != nullptr) scheduler->CancelAction(go);
  if (settings.enableDelay > 0) {
    // If the object is inactive at this point, the group stays hidden when the delay ends.
    const bool wasActive = go.activeSelf();
    SetGroupShown(canvasGroup.get(), false);
    if (scheduler != nullptr) {
      // The action captures this handle and not the PopupButton, so it does not need the
      // PopupButton to exist when it runs, and SetGroupShown accepts an empty one.
      Ref<ui::CanvasGroup> group = canvasGroup;
      scheduler->LoadDelayedAction(go, [group, wasActive] { SetGroupShown(group.get(), wasActive); }, settings.enableDelay);
    }
  }

  if (settings.UpdateInteractable && scheduler != nullptr) {
    scheduler->CancelRepeatingAction(go);
    Ref<ui::Button> target = button;
    std::function<bool()> poll = settings.UpdateInteractable;
    scheduler->LoadRepeatingAction(
        go,
        [target, poll] {
          if (ui::Button* polled = target.get()) polled->interactable = poll();
        },
        Time::fixedDeltaTime());
  }

  if (GameObject* frame = border.get()) frame->SetActive(settings.useBorder && !settings.justText);
}

void PopupButton::CancelInteractableCheck() const {
  ui::Button* b = button.get();
  RoutineLoader* scheduler = RoutineLoader::Instance();
  if (b != nullptr && scheduler != nullptr) scheduler->CancelRepeatingAction(b->gameObject());
}

// While a poll is running it overwrites this value at its next run; CancelInteractableCheck stops
// that.
void PopupButton::UpdateInteractable(bool interactable) const {
  if (ui::Button* b = button.get()) b->interactable = interactable;
}

CANTOSS_TYPE(PopupButton) {
  t.Field("button", &PopupButton::button);
  t.Field("image", &PopupButton::image);
  t.Field("border", &PopupButton::border);
  t.Field("canvasGroup", &PopupButton::canvasGroup);
}

}  // namespace cantoss
