#pragma once
// WindowPopup: the game's one general-purpose popup. Everything it shows (title, three
// descriptions, picture, three buttons, close button, colours, layout, borrowed panels) is
// filled in from a PopupData when the popup is shown:
//
//   PopupData data("Leave the match?", "");
//   data.button1Settings = PopupButton::Settings::BlueButtonWithoutShine();
//   data.button1Settings.text = "STAY";
//   data.button1Settings.action = [] { WindowManager::Close<WindowPopup>(); };
//   WindowManager::GetWindow<WindowPopup>()->Init(data, false);
//
// One popup at a time: Init asks the scene's UI state machine to move to its popup-open
// state. While a popup shows, other requests wait in a priority queue (lower `priority`
// first, equal ones in the order asked) unless they equal one waiting or the one showing.
// The next one shows 2 seconds of game time after the showing one has finished closing:
// its Closed (the end of the closing animation) moves the machine back to all-closed, which
// raises "OnAllUIClosed", whose handler here calls CheckPendingPopups 2 seconds later.
//
// Opening this window through the window manager shows nothing: only Init and
// CheckPendingPopups do. Closing it (the close button, a caller, the window manager) stops
// input and plays the closing animations (WindowBaseAnimated's closeAnimations, authored in
// the popup's template), which end at opacity 0 and call Closed.
//
// Checked when the scene loads: exactly three buttons, each with its button assigned, on
// objects of three different names (their delays are scheduled by object name).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/popup/PopupButton.h"
#include "ui/popup/PopupData.h"
#include "ui/popup/PopupImage.h"
#include "ui/popup/PopupText.h"
#include "ui/popup/PriorityQueue.h"
#include "ui/windows/WindowBaseAnimated.h"

namespace cantoss {

class BaseEvent;

class WindowPopup : public WindowBaseAnimated {
 public:
  static constexpr int kButtonCount = 3;
  // Seconds of game time between a popup's end of closing and the next one's showing.
  static constexpr float kPendingDelay = 2.0f;

  Ref<ui::Image> titleBackground;
  PopupText titleText, topDescriptionText, middleDescriptionText, bottomDescriptionText;
  std::vector<PopupButton> buttons;  // exactly kButtonCount
  Ref<ui::Button> closeButton;
  PopupImage popupImage;
  Ref<ui::Image> panelImage;
  Ref<Transform> verticalButtonsPanel, horizontalButtonsPanel;
  Ref<ui::VerticalLayoutGroup> windowVerticalLayoutGroup;
  Ref<particles::ParticleSystem> levelUpParticleSystem;  // optional
  // Panels borrowed from the scene while the popup shows, each with the parent it came
  // from, in the order they came.
  std::vector<std::pair<Ref<ui::RectTransform>, Ref<Transform>>> addedContent;

  // Raised when a popup is filled in (from Init or the queue) and when it has finished
  // closing, with that popup's `name`.
  Event<std::string> onPopupShown;
  Event<std::string> onPopupClosed;

  // Shows data now, or queues it while another popup shows. overrideTutorial is accepted
  // and has no effect.
  void Init(PopupData data, bool overrideTutorial = false);
  // Shows the first waiting popup, if the UI state machine lets one show.
  void CheckPendingPopups();

  // The rewarded-video offer: a title, a text, one button that plays the video placement
  // named rewardedVideoName and runs Succes once it has been watched. The button is
  // enabled only while RewardedVideos says a video is there.
  static void ShowRewardedVideoPopup(const std::string& title, const std::string& description,
                                     const std::string& buttonText, const std::string& iconImageName,
                                     const std::string& rewardedVideoName, std::function<void()> Succes);
  // How the popup reaches the ads facade, which lives above the UI: set by it when it is
  // created. Empty: no video is ever available.
  struct RewardedVideoHooks {
    std::function<bool()> IsRewardedVideoAvailable;
    std::function<void(const std::string& placement, std::function<void()> success, std::function<void()> closed)>
        ShowRewardedVideo;
  };
  static inline RewardedVideoHooks RewardedVideos;

  // After the window's own set-up, its canvas is switched off while nothing shows.
  void Initialize() override;
  // Nothing: the popup shows only through Init.
  void Open() override;
  // Stops input (the closing animation takes it off the screen) and the particles.
  void Close() override;
  // The end of the closing animation: the popup is forgotten, borrowed panels go back,
  // polling stops, and the UI state machine returns to all-closed.
  void Closed() override;
  void CloseImmediate() override;

  // The popup shown now (from Init or from the queue); empty between popups.
  const std::optional<PopupData>& currentPopupData() const { return _currentPopupData; }
  const PriorityQueue<PopupData>& popupQueue() const { return _popupQueue; }

 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnAllUiClosed(BaseEvent& e);
  void Show(PopupData data);
  void InitInternal(const PopupData& data);
  void MoveButtonsTo(Transform* row);
  void AddContent(ui::RectTransform& panel, AdditionalContentPlacement placement);
  // The popup's canvas, on only while a popup shows or closes.
  void SetCanvasOn(bool on);

  PriorityQueue<PopupData> _popupQueue;
  std::optional<PopupData> _currentPopupData;
};

}  // namespace cantoss
