/*
 * Puts a yes/no question on the scene's popup window and, on yes, requests the load of another
 * scene. The title's tag ties the parts together: Ask stamps it on the popup data as its name,
 * IsAsking compares it with the popup now showing, and PressBack uses that test to choose between
 * closing and asking. No state is kept here between calls; the window is looked up afresh each
 * time.
 */
#include "match/controller/LeaveMatchPopup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "ui/format/Constants.h"
#include "ui/popup/WindowPopup.h"
#include "ui/windows/WindowManager.h"

namespace cantoss {

namespace {

WindowPopup* Popup() { return FindObjectOfType<WindowPopup>(); }

}  // namespace

bool LeaveMatchPopup::IsAsking() const {
  const WindowPopup* popup = Popup();
  return popup != nullptr && popup->currentPopupData() && popup->currentPopupData()->name == title.tag;
}

LeaveMatchPopup::Answer LeaveMatchPopup::PressBack() {
  // Having a window is not enough: if it shows some other popup, that one is left open and the
  // press goes on to Ask.
  if (WindowPopup* popup = Popup(); popup != nullptr && IsAsking()) {
    popup->Close();
    return Answer::Dismissed;
  }
  return Ask() ? Answer::Asked : Answer::NoPopup;
}

bool LeaveMatchPopup::Ask() {
  WindowPopup* popup = Popup();
  if (popup == nullptr) return false;
  PopupData data(title.Localized(), "");
  data.name = title.tag;
  data.priority = priority;
  data.titleSettings.fontType = FontType::OdudaBold;
  data.titleSettings.fontSize = 64;
  data.titleSettings.color = Color::white();
  data.titleSettings.textAnchor = 514;
  data.bottomDescriptionSettings.text = std::nullopt;
  data.middleDescriptionSettings.text = description.Localized();
  data.middleDescriptionSettings.fontSize = 44;
  data.middleDescriptionSettings.color = Color(0.27f, 0.29f, 0.36f, 1.0f);
  data.elementsSpacing = 40;
  data.buttonsLayout = ButtonsLayout::Horizontal;

  // The button actions run after Ask has returned, so they capture a Ref to the window and a copy
  // of the scene name, and use neither this object nor a raw pointer.
  Ref<WindowPopup> window(popup);
  data.button1Settings = PopupButton::Settings::BlueButtonWithoutShine();
  data.button1Settings.color = Constants::Colors::GreenButton();
  data.button1Settings.text = stay.Localized();
  data.button1Settings.action = [window] {
    if (WindowPopup* p = window.get()) p->Close();
  };
  data.button2Settings = PopupButton::Settings::BlueButtonWithoutShine();
  data.button2Settings.color = Constants::Colors::YellowButton();
  data.button2Settings.text = leave.Localized();
  const std::string scene = sceneName;
  data.button2Settings.action = [window, scene] {
    if (WindowPopup* p = window.get()) p->Close();
    Engine& engine = Engine::Current();
    // The popup has closed by now in either case; a load that is already pending is left to finish
    // and no second one is requested.
    if (engine.sceneLoadPending()) return;
    Debug::LogVerbose("Leaving the match for '" + scene + "'");
    engine.RequestSceneLoad(scene);
  };
  popup->Init(std::move(data), false);
  return true;
}

namespace {

// An empty string means the settings pass; otherwise the text names the field at fault.
std::string CheckLeave(const LeaveMatchPopup& leave) {
  if (leave.title.tag.empty()) return "title: tag: the leave question needs a tag (popups are told apart by it)";
  if (leave.sceneName.empty()) return "sceneName: empty: leaving must go to a scene";
  return {};
}

}  // namespace

CANTOSS_TYPE(LeaveMatchPopup) {
  t.Base<Component>();
  t.Field("title", &LeaveMatchPopup::title);
  t.Field("description", &LeaveMatchPopup::description);
  t.Field("stay", &LeaveMatchPopup::stay);
  t.Field("leave", &LeaveMatchPopup::leave);
  t.Field("sceneName", &LeaveMatchPopup::sceneName);
  t.Field("priority", &LeaveMatchPopup::priority);
  t.Check(&CheckLeave);
}

}  // namespace cantoss
