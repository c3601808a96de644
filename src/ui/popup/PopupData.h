#pragma once
// PopupData: everything one popup shows, as a value: callers start from PopupData::Default()
// (or the title-and-text constructor) and the button presets, change what they need, and
// hand it to WindowPopup::Init. Copied wherever it goes; the window's copy never reaches the
// caller's.
//
// Two requests are the same popup (and the second is dropped while the first waits or
// shows) when everything they show and how they behave is equal; the close action, the
// borrowed panels and where those go are not compared, so re-asking with a fresh lambda is
// still a duplicate. They wait in the order of `priority`: lower first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"
#include "ui/popup/PopupButton.h"
#include "ui/popup/PopupImage.h"
#include "ui/popup/PopupText.h"

namespace cantoss::ui {
class RectTransform;
}  // namespace cantoss::ui

namespace cantoss {

enum class ButtonsLayout : int32_t { Horizontal = 0, Vertical = 1 };
enum class AdditionalContentPlacement : int32_t { Bottom = 0, Top = 1, Middle = 2 };

struct PopupData {
  bool showCloseButton = true;
  bool useLevelupParticles = false;
  int32_t priority = 0;  // lower values are shown first
  PopupText::Settings titleSettings = PopupText::Settings::DefaultLeftCentered();
  PopupText::Settings bottomDescriptionSettings = PopupText::Settings::GetDefaultFontSize(14);
  PopupText::Settings middleDescriptionSettings = PopupText::Settings::GetDefaultFontSize(14);
  PopupText::Settings topDescriptionSettings = PopupText::Settings::GetDefaultFontSize(14);
  PopupImage::Settings imageSettings = PopupImage::Settings::Default();
  PopupButton::Settings button1Settings = PopupButton::Settings::DefaultOk();
  PopupButton::Settings button2Settings = PopupButton::Settings::DisabledDefault();
  PopupButton::Settings button3Settings = PopupButton::Settings::DisabledDefault();
  ButtonsLayout buttonsLayout = ButtonsLayout::Horizontal;
  // None: the close button closes the popup.
  std::function<void()> closeButtonAction;
  Color BackgroundColor{0.0f, 0.0f, 0.0f, 0.5f};
  Color titleBackgroundColor{1.0f, 172.0f / 255.0f, 56.0f / 255.0f, 1.0f};
  // Panels of the scene lent to the popup while it shows, then given back to their parents.
  std::optional<std::vector<Ref<ui::RectTransform>>> additionalContent;
  AdditionalContentPlacement additionalContentPlacement = AdditionalContentPlacement::Bottom;
  float elementsSpacing = 15;  // canvas units between the popup's blocks
  // What logs and the bot's report call this popup (the game's own popups give their
  // title's localization tag); not shown, not compared.
  std::string name;

  PopupData() = default;
  // Default() with the title and the bottom description set.
  PopupData(std::string title, std::string bottomDescription);

  static PopupData Default() { return {}; }

  friend bool operator==(const PopupData& a, const PopupData& b);
  // Lower priority first; equal priorities are of one rank (the queue keeps their order).
  friend bool operator<(const PopupData& a, const PopupData& b) { return a.priority < b.priority; }
  int32_t GetHashCode() const;
};

}  // namespace cantoss
