#pragma once
// PopupButton: one of the popup's three buttons (a view holder whose parts the designers
// assign) and the look and behaviour a popup asks of it, with the ready-made presets.
//
// Delays and the interactable polling run on the action scheduler, keyed by the button's
// object name: the three buttons of a popup must have distinct names (checked when the
// popup window loads), or one button's schedule would replace another's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace cantoss {

struct PopupButton {
  using CantossSerializable = void;

  struct Settings {
    bool useBorder = false;            // the border object, unless justText
    bool useShine = false;             // carried and compared; nothing draws it
    bool justText = false;             // the background graphic goes clear: only the label shows
    bool spritePositionRight = false;  // the icon after the label instead of before it
    std::optional<std::string> text;
    std::optional<std::string> spriteName;  // of the UI atlas; none or unknown hides the icon
    float enableDelay = 0;                  // seconds of game time invisible after set-up
    Color fontColor = Color::white();
    std::function<void()> action;
    std::function<void()> soundAction;  // also run on every click, after action
    Color color = Color::blue();        // the background graphic
    std::function<bool()> UpdateInteractable;  // polled each physics step while set

    // No border, no shine, not text-only, icon first, no text or sprite, no delay, white
    // label, no action, the press feedback as soundAction, blue, no polling. Every preset
    // below is this one with a few changes.
    static Settings DisabledDefault();
    static Settings DefaultOk();                // "OK"
    static Settings GreyedTexWithDelay();       // text only, grey label, shown after 2 s
    static Settings YellowClaimButtonWithAd();  // "CLAIM", "play" icon, shine, yellow
    static Settings YellowClaimButton();        // "CLAIM", yellow
    static Settings GreenGet3XButtonWithAd();   // "3X", "play" icon, shine, green
    static Settings GreenButton();              // "", "play" icon, green
    static Settings BlueButtonWithShine();
    static Settings BlueButtonWithoutShine();

    // The four flags, text, sprite, delay and both colours; never the callbacks.
    friend bool operator==(const Settings& a, const Settings& b);
    int32_t GetHashCode() const;
  };

  Ref<ui::Button> button;
  Ref<ui::Image> image;  // the icon
  Ref<GameObject> border;
  Ref<ui::CanvasGroup> canvasGroup;

  void SetButtonDetails(const Settings& settings) const;
  void CancelInteractableCheck() const;
  void UpdateInteractable(bool interactable) const;
};

}  // namespace cantoss
