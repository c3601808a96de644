/*
 * Follows a win with a popup for the unlocked prize and keeps a shared flag raised meanwhile.
 * Start clears the flag and subscribes to the win; OnWon raises it and starts a delayed coroutine
 * that ends in Show. Show picks the picture, fills in the popup's data and hands it to the scene's
 * popup window. The flag falls when the window reports this popup closed, or at once if Show finds
 * it has nothing to show.
 */
#include "match/controller/UnlockPrizePopup.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/engine/Routine.h"
#include "platform/script/ScriptCodecs.h"
#include "ui/format/Constants.h"
#include "ui/popup/WindowPopup.h"

namespace cantoss {

void UnlockPrizePopup::Start() {
  // The flag is global and outlives the scene: a match left while its popup showed must not
  // hold the next one's win.
  SetShowing(false);
  // A run-time listener: the win's own action list (scene-bound) has run by then.
  if (CanThrowGameManager* gm = CanThrowGameManager::Instance()) gm->onGameCompleteWon.AddListener(this, &UnlockPrizePopup::OnWon);
}

// Raises the flag before the delay starts, so whoever waits on it finds no gap between the win and
// the popup. On a level without an unlock it is not touched.
void UnlockPrizePopup::OnWon() {
  const CanThrowGameManager* gm = CanThrowGameManager::Instance();
  if (gm == nullptr || !gm->hasUnlockAvailable()) return;
  SetShowing(true);
  StartCoroutine(ShowAfterDelay());
}

Routine UnlockPrizePopup::ShowAfterDelay() {
  co_await WaitForSeconds(delay);
  Show();
}

void UnlockPrizePopup::SetShowing(bool showing) {
  if (!popupShowing.empty()) popupShowing.Set(script::VariableValue(showing), &gameObject());
}

// Also registered as a method that can be called by name. Called that way it does not raise the
// flag, which only OnWon does.
void UnlockPrizePopup::Show() {
  const CanThrowGameManager* gm = CanThrowGameManager::Instance();
  WindowPopup* popup = FindObjectOfType<WindowPopup>();
  if (gm == nullptr || popup == nullptr || !gm->hasUnlockAvailable()) {
    // No popup will close in this case, so the flag must be lowered here or a waiting action list
    // would never go on.
    SetShowing(false);
    return;
  }
  const std::string& unlocked = gm->levelData().PrizeToUnlock.templateName;
  const Prize* shown = &fallback;
  for (const Prize& p : prizes) {
    // The search does not stop at a match, so of two entries with the same templateName the later
    // one is shown.
    if (p.templateName == unlocked) shown = &p;
  }
  // Compares addresses, not contents: shown still points at fallback only if no entry matched.
  if (shown == &fallback) Debug::LogWarning("UnlockPrizePopup: no picture for the unlocked prize '" + unlocked + "'; showing the gift");

  PopupData data(title.Localized(), "");
  // The tag serves as the popup's identity, and the close listener below compares against it. It
  // does not vary with the language, unlike the title text.
  data.name = title.tag;
  data.priority = priority;
  data.useLevelupParticles = true;
  data.titleSettings.fontType = FontType::OdudaBold;
  data.titleSettings.fontSize = 60;
  data.titleSettings.color = Color::white();
  data.titleSettings.textAnchor = 514;
  data.bottomDescriptionSettings.text = std::nullopt;
  data.imageSettings.spriteName = shown->spriteName;
  data.imageSettings.useBackground = true;
  data.imageSettings.imageWidth = 260;
  data.imageSettings.imageHeight = 260;
  data.imageSettings.imageBGWidth = 760;
  data.imageSettings.imageBGHeight = 300;
  data.imageSettings.textSetting.text = shown->name.Localized();
  data.imageSettings.textSetting.fontType = FontType::OdudaSemiBold;
  data.imageSettings.textSetting.fontSize = 56;
  data.imageSettings.textSetting.color = Color(0.27f, 0.29f, 0.36f, 1.0f);
  data.elementsSpacing = 40;
  data.button1Settings = PopupButton::Settings::DisabledDefault();
  data.button1Settings.color = Constants::Colors::GreenButton();
  data.button1Settings.text = button.Localized();
  // The button's action runs later, when the window may be gone, so it holds a Ref and checks it.
  Ref<WindowPopup> window(popup);
  data.button1Settings.action = [window] {
    if (WindowPopup* p = window.get()) p->Close();
  };

  // Copied out now because data is moved into Init below.
  const std::string name = data.name;
  Ref<UnlockPrizePopup> self(this);
  // The window serves other popups as well, so closings under other names are ignored. The
  // listener is in place before Init, so no close can be missed.
  popup->onPopupClosed.AddListener([self, name](const std::string& closed) {
    if (closed != name) return;
    if (UnlockPrizePopup* me = self.get()) me->SetShowing(false);
  });
  popup->Init(std::move(data), false);
}

CANTOSS_TYPE(UnlockPrizePopup) {
  t.Base<Component>();
  t.Field("title", &UnlockPrizePopup::title);
  t.Field("button", &UnlockPrizePopup::button);
  t.Field("prizes", &UnlockPrizePopup::prizes);
  t.Field("fallback", &UnlockPrizePopup::fallback);
  t.Field("delay", &UnlockPrizePopup::delay);
  t.Field("priority", &UnlockPrizePopup::priority);
  t.Field("popupShowing", &UnlockPrizePopup::popupShowing);
  t.Method("Show", &UnlockPrizePopup::Show);
}

namespace {
using UnlockPrize = UnlockPrizePopup::Prize;
}  // namespace

CANTOSS_TYPE(UnlockPrize) {
  t.Field("templateName", &UnlockPrize::templateName);
  t.Field("spriteName", &UnlockPrize::spriteName);
  t.Field("name", &UnlockPrize::name);
}

}  // namespace cantoss
