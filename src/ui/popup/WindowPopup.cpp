/*
 * Shows popups one at a time and keeps the others waiting by priority. Init shows a request at
 * once if detail::RequestPopupOpen allows it, and otherwise queues it unless it repeats one; the
 * bus events later schedule CheckPendingPopups, which takes the next from the queue. Both ways
 * lead through Show, which stores the data in _currentPopupData and has InitInternal fill the
 * widgets from it. That field marks a popup as showing until Closed clears it, gives back the
 * borrowed panels and reports the end.
 */
#include "ui/popup/WindowPopup.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiExtensions.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "services/events/EventManager.h"
#include "services/events/Events.h"
#include "ui/popup/detail/UiStateLink.h"
#include "ui/windows/WindowManager.h"

namespace cantoss {

// Both events lead to the same handler, since either may be the moment a waiting popup can show.
// OnDestroy has to undo the same two registrations.
void WindowPopup::Awake() {
  if (EventManager* bus = EventManager::Instance()) {
    bus->RegisterForEvent(Events::OnAllUiClosed, this, &WindowPopup::OnAllUiClosed);
    bus->RegisterForEvent(Events::OnTutorialEnded, this, &WindowPopup::OnAllUiClosed);
  }
}

void WindowPopup::OnDestroy() {
  EventManager::UnRegisterForEvent(Events::OnAllUiClosed, this, &WindowPopup::OnAllUiClosed);
  EventManager::UnRegisterForEvent(Events::OnTutorialEnded, this, &WindowPopup::OnAllUiClosed);
}

// Each event schedules its own check; a check that finds the queue empty, or another popup
// showing, does nothing.
void WindowPopup::OnAllUiClosed(BaseEvent&) { Invoke("CheckPendingPopups", kPendingDelay); }

void WindowPopup::Init(PopupData data, bool /*overrideTutorial*/) {
  // A granted request skips the queue and the checks for repeats, which matter only when the popup
  // has to wait.
  if (detail::RequestPopupOpen()) {
    Show(std::move(data));
    return;
  }
  if (_popupQueue.Contains(data)) return;
  // _currentPopupData lasts until Closed, so a repeat asked between Close and Closed is dropped as
  // well.
  if (_currentPopupData && *_currentPopupData == data) return;
  // With priorities 0 and 5 waiting, a 2 goes in between them and another 5 goes behind the first.
  _popupQueue.Enqueue(std::move(data));
}

void WindowPopup::CheckPendingPopups() {
  // The count is tested first, so permission to open is not requested with nothing to show, and
  // Dequeue is not reached on an empty queue.
  if (_popupQueue.Count() == 0 || !detail::RequestPopupOpen()) return;
  // Remembered like one shown through Init: otherwise a request equal to it, made while it
  // shows, would be queued and shown a second time.
  Show(_popupQueue.Dequeue());
}

void WindowPopup::Show(PopupData data) {
  SetCanvasOn(true);
  WindowBaseAnimated::Open();
  _currentPopupData = std::move(data);
  // Reads the stored copy, because data has just been moved from. The event follows, so its
  // listeners find the widgets already filled.
  InitInternal(*_currentPopupData);
  onPopupShown.Invoke(_currentPopupData->name);
}

// Runs again for each popup on the same widgets, so it sets the off cases as well as the on ones.
// An unassigned widget is skipped and the others are still filled.
void WindowPopup::InitInternal(const PopupData& data) {
  if (particles::ParticleSystem* particles = levelUpParticleSystem.get()) {
    particles->gameObject().SetActive(data.useLevelupParticles);
    if (data.useLevelupParticles) particles->Play();
  }
  if (ui::VerticalLayoutGroup* layout = windowVerticalLayoutGroup.get()) layout->spacing = data.elementsSpacing;

  topDescriptionText.SetData(data.topDescriptionSettings);
  bottomDescriptionText.SetData(data.bottomDescriptionSettings);
  middleDescriptionText.SetData(data.middleDescriptionSettings);
  titleText.SetData(data.titleSettings);

  // Settings and buttons are paired by index: button1Settings goes to buttons[0]. The loop stops
  // at the shorter of the two.
  const PopupButton::Settings* settings[kButtonCount] = {&data.button1Settings, &data.button2Settings,
                                                          &data.button3Settings};
  for (size_t i = 0; i < buttons.size() && i < kButtonCount; ++i) buttons[i].SetButtonDetails(*settings[i]);

  if (ui::Image* panel = panelImage.get()) panel->color = data.BackgroundColor;
  if (ui::Image* strip = titleBackground.get()) strip->color = data.titleBackgroundColor;

  popupImage.SetData(data.imageSettings);

  if (ui::Button* close = closeButton.get()) {
    std::function<void()> action = data.closeButtonAction;
    if (!action) {
      // The default action keeps a Ref and looks the window up again at the click instead of
      // holding a bare this. An action given by the caller replaces it entirely, and this window
      // then adds no Close of its own.
      Ref<WindowPopup> self(this);
      action = [self] {
        if (WindowPopup* popup = self.get()) popup->Close();
      };
    }
    ui::Extensions::SetButtonDetails(*close, "", std::move(action), Color::black());
    close->gameObject().SetActive(data.showCloseButton);
  }

  switch (data.buttonsLayout) {
    case ButtonsLayout::Vertical: MoveButtonsTo(verticalButtonsPanel.get()); break;
    case ButtonsLayout::Horizontal: MoveButtonsTo(horizontalButtonsPanel.get()); break;
  }

  if (data.additionalContent) {
    // Panels are placed one by one, so the order depends on the placement: A then B at Bottom end
    // up as A, B, but at Top as B, A, because each goes first in turn.
    for (const Ref<ui::RectTransform>& panel : *data.additionalContent) {
      if (ui::RectTransform* p = panel.get()) AddContent(*p, data.additionalContentPlacement);
    }
  }
}

void WindowPopup::MoveButtonsTo(Transform* row) {
  // Leaves before anything changes: with no target row, the last loop would switch off both rows.
  if (row == nullptr) return;
  Transform* rows[] = {verticalButtonsPanel.get(), horizontalButtonsPanel.get()};
  // Both rows are on while the buttons change parent; only the target row stays on afterwards.
  for (Transform* r : rows) {
    if (r != nullptr) r->gameObject().SetActive(true);
  }
  for (const PopupButton& b : buttons) {
    ui::Button* button = b.button.get();
    if (button == nullptr) continue;
    button->transform().SetParent(row, false);
    button->transform().SetLocalScale(Vector3::one());
  }
  for (Transform* r : rows) {
    if (r != nullptr) r->gameObject().SetActive(r == row);
  }
}

void WindowPopup::AddContent(ui::RectTransform& panel, AdditionalContentPlacement placement) {
  // A panel listed twice must be recorded once. The second record would name the layout group as
  // its parent, and Closed would put the panel back inside the popup.
  for (const auto& [added, parent] : addedContent) {
    if (added.get() == &panel) return;
  }
  ui::VerticalLayoutGroup* layout = windowVerticalLayoutGroup.get();
  if (layout == nullptr) return;
  // Recorded before the move, while parent() still gives the place to return it to. Without a
  // layout group the function has already returned, and the panel stays where it was.
  addedContent.emplace_back(Ref<ui::RectTransform>(&panel), Ref<Transform>(panel.transform().parent()));
  Transform& into = layout->transform();
  panel.transform().SetParent(&into, false);
  panel.transform().SetLocalScale(Vector3::one());
  switch (placement) {
    case AdditionalContentPlacement::Bottom: panel.transform().SetAsLastSibling(); break;
    case AdditionalContentPlacement::Top: panel.transform().SetAsFirstSibling(); break;
    case AdditionalContentPlacement::Middle:
      // Just before the block that was last before it came. Alone in the group it is the
      // first child: index 0, not -1.
      panel.transform().SetSiblingIndex(std::max(0, into.childCount() - 2));
      break;
  }
}

// Opening the window by this call shows nothing. Show calls WindowBaseAnimated::Open by its
// qualified name, when there is data to show.
void WindowPopup::Open() {}

void WindowPopup::Initialize() {
  WindowBaseAnimated::Initialize();
  // The canvas stays on if a popup was already stored by the time this runs.
  SetCanvasOn(_currentPopupData.has_value());
}

void WindowPopup::CloseImmediate() {
  WindowBaseAnimated::CloseImmediate();
  // While a popup is still stored, the canvas is left for Closed to switch off.
  if (!_currentPopupData) SetCanvasOn(false);
}

// A hidden popup is a few dozen UI elements under layout groups that the UI system would
// lay out every frame for nothing (about a quarter of a match frame's instructions): its
// canvas is off between popups. What shows is still the canvas group's business.
void WindowPopup::SetCanvasOn(bool on) {
  if (ui::Canvas* canvas = gameObject().GetComponent<ui::Canvas>()) canvas->SetEnabled(on);
}

// Begins the closing and clears the particles at once. The stored data, the borrowed panels and
// the polling stay as they are until Closed.
void WindowPopup::Close() {
  WindowBaseAnimated::Close();
  if (particles::ParticleSystem* particles = levelUpParticleSystem.get()) {
    particles->Stop(true, particles::StopBehavior::StopEmittingAndClear);
  }
}

void WindowPopup::Closed() {
  WindowBaseAnimated::Closed();
  // Name and flag are taken before the reset because onPopupClosed fires after it. By then the
  // popup is no longer current, so a listener asking for the same one is not turned away as a
  // repeat of it. The flag keeps the event silent when Closed runs with no popup stored.
  std::string name = _currentPopupData ? _currentPopupData->name : std::string();
  const bool wasShowing = _currentPopupData.has_value();
  _currentPopupData.reset();
  for (auto& [panel, parent] : addedContent) {
    // A panel that had no parent was recorded with a null one and goes back to having none.
    if (ui::RectTransform* p = panel.get()) p->transform().SetParent(parent.get(), false);
  }
  addedContent.clear();
  // Ends the polling of UpdateInteractable, which would otherwise go on calling the closed popup's
  // callbacks.
  for (const PopupButton& b : buttons) b.CancelInteractableCheck();
  // Off before the listeners run, so a popup shown from one of them does not lose its canvas here.
  SetCanvasOn(false);
  if (wasShowing) onPopupClosed.Invoke(name);
  detail::ReportPopupClosed();
}

// Builds an ordinary popup around one button that plays a video, and passes it to Init, so it may
// have to wait like any other. The video's name and the callback live only in the button's action,
// which is not compared: a request that looks the same as a waiting one is dropped even if these
// differ.
void WindowPopup::ShowRewardedVideoPopup(const std::string& title, const std::string& description,
                                         const std::string& buttonText, const std::string& iconImageName,
                                         const std::string& rewardedVideoName, std::function<void()> Succes) {
  WindowManager::Open<WindowPopup>();

  PopupData data = PopupData::Default();
  data.titleSettings.text = title;
  data.titleSettings.fontType = FontType::OdudaSemiBold;
  data.titleSettings.fontSize = 32;
  data.titleSettings.textAnchor = 514;
  Color color;
  // Two hex digits each for red, green, blue and alpha: 3E 60 E4 FF is 62, 96, 228 at full
  // opacity. The variable is reused below, so each result is copied out before the next parse.
  ColorUtility::TryParseHtmlString("#3E60E4FF", color);
  data.titleBackgroundColor = color;
  data.middleDescriptionSettings.text = description;
  data.middleDescriptionSettings.fontSize = 30;
  ColorUtility::TryParseHtmlString("#4B60E0FF", color);
  data.middleDescriptionSettings.color = color;
  data.imageSettings.imageWidth = 150;
  data.imageSettings.imageHeight = 150;
  data.imageSettings.imageColor = Color::black();
  data.imageSettings.spriteName = iconImageName;

  PopupButton::Settings claim = PopupButton::Settings::YellowClaimButtonWithAd();
  // Captures copies, as the click comes after this function has returned. Succes runs before the
  // window closes; the other callback closes it without running Succes. With no ShowRewardedVideo
  // function set, a click leaves the popup open.
  claim.action = [rewardedVideoName, Succes = std::move(Succes)] {
    if (!RewardedVideos.ShowRewardedVideo) return;
    RewardedVideos.ShowRewardedVideo(
        rewardedVideoName,
        [Succes] {
          if (Succes) Succes();
          WindowManager::Close<WindowPopup>();
        },
        [] { WindowManager::Close<WindowPopup>(); });
  };
  claim.useBorder = false;
  claim.useShine = true;
  claim.text = buttonText;
  claim.spriteName = "play";
  // Also false while no availability function is set, so the button then counts as having no video
  // to play.
  claim.UpdateInteractable = [] { return RewardedVideos.IsRewardedVideoAvailable && RewardedVideos.IsRewardedVideoAvailable(); };
  ColorUtility::TryParseHtmlString("#65DD58FF", color);
  claim.color = color;
  data.button1Settings = std::move(claim);
  data.showCloseButton = true;

  if (WindowPopup* popup = WindowManager::GetWindow<WindowPopup>()) popup->Init(std::move(data), false);
}

namespace {

// The array is refused rather than mended at load: a popup with a missing button would
// drop that button's action without a word.
std::string CheckButtons(const WindowPopup& popup) {
  // Returns the first problem found as text, or an empty string when the three buttons are in
  // order.
  if (popup.buttons.size() != WindowPopup::kButtonCount) {
    return "buttons: WindowPopup must have 3 buttons assigned to buttons array! (it has " +
           std::to_string(popup.buttons.size()) + ")";
  }
  for (size_t i = 0; i < popup.buttons.size(); ++i) {
    const ui::Button* button = popup.buttons[i].button.get();
    if (button == nullptr) {
      return "buttons: [" + std::to_string(i) + "]: button: WindowPopup must have 3 buttons assigned to buttons array!";
    }
    // Each button is compared with those before it, so a pair is looked at once: for names A, B, A
    // the message names button [2] and says it is like [0].
    for (size_t j = 0; j < i; ++j) {
      const ui::Button* earlier = popup.buttons[j].button.get();
      if (earlier != nullptr && earlier->gameObject().name() == button->gameObject().name()) {
        return "buttons: [" + std::to_string(i) + "]: button: its object is named '" + button->gameObject().name() +
               "' like button [" + std::to_string(j) +
               "]'s; the buttons' delays are kept by object name, so each needs its own";
      }
    }
  }
  return {};
}

}  // namespace

CANTOSS_TYPE(WindowPopup) {
  t.Base<WindowBaseAnimated>();
  t.Field("titleBackground", &WindowPopup::titleBackground);
  t.Field("titleText", &WindowPopup::titleText);
  t.Field("topDescriptionText", &WindowPopup::topDescriptionText);
  t.Field("middleDescriptionText", &WindowPopup::middleDescriptionText);
  t.Field("bottomDescriptionText", &WindowPopup::bottomDescriptionText);
  t.Field("buttons", &WindowPopup::buttons);
  t.Field("closeButton", &WindowPopup::closeButton);
  t.Field("popupImage", &WindowPopup::popupImage);
  t.Field("panelImage", &WindowPopup::panelImage);
  t.Field("verticalButtonsPanel", &WindowPopup::verticalButtonsPanel);
  t.Field("horizontalButtonsPanel", &WindowPopup::horizontalButtonsPanel);
  t.Field("windowVerticalLayoutGroup", &WindowPopup::windowVerticalLayoutGroup);
  t.Field("levelUpParticleSystem", &WindowPopup::levelUpParticleSystem);
  t.Field("onPopupShown", &WindowPopup::onPopupShown);
  t.Field("onPopupClosed", &WindowPopup::onPopupClosed);
  // OnAllUiClosed passes this same string to Invoke, so the two have to be renamed together.
  t.Method("CheckPendingPopups", &WindowPopup::CheckPendingPopups);
  t.Method("Closed", &WindowPopup::Closed);
  t.Method("Close", &WindowPopup::Close);
  t.Check(&CheckButtons);
}

}  // namespace cantoss
