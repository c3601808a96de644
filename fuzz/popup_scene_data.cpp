// libFuzzer target for the popup window's scene data: the input is the text of a scene file
// that may place the popup window (inline or from the shipped template), its UI state
// machine and lent panels. Whatever the bytes, loading must not crash, hang or grow without
// bound; a refused scene builds nothing; a loaded popup window holds exactly three buttons
// and is driven through showing, queueing, closing and the queued popup's turn, after which
// nothing may hold the screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "ui/popup/WindowPopup.h"
#include "ui/state/UIStateManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  SetLogThreshold(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
  Application::SetHeadless(true);
  // The shipped templates (the popup's, the UI machine's) and the UI atlas.
  Application::SetAssetsPath(CANTOSS_SOURCE_DIR "/assets");
  {
    Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string error = engine.LoadSceneFromJson(text, "fuzz/scene.json");
    if (!error.empty()) {
      if (!engine.objects().empty()) __builtin_trap();
    } else {
      engine.StepFrames(1);
      if (WindowPopup* popup = FindObjectOfType<WindowPopup>()) {
        if (popup->buttons.size() != WindowPopup::kButtonCount) __builtin_trap();
        PopupData first("first", "text");
        first.buttonsLayout = ButtonsLayout::Vertical;
        first.imageSettings.spriteName = "gift";
        first.button2Settings = PopupButton::Settings::GreyedTexWithDelay();
        first.button2Settings.text = "later";
        first.button3Settings.UpdateInteractable = [] { return true; };
        PopupData second("second", "");
        second.additionalContentPlacement = AdditionalContentPlacement::Middle;
        popup->Init(first, false);
        popup->Init(second, false);
        popup->Init(second, false);
        if (popup->popupQueue().Count() > 2) __builtin_trap();
        engine.StepFrames(30);
        popup->Close();
        engine.StepFrames(30);
        popup->Closed();
        engine.StepFrames(150);  // the queued one's turn
        popup->Close();
        engine.StepFrames(30);
        popup->Closed();
        const UIStateManager* ui = UIStateManager::Instance();
        if (ui != nullptr && ui->IsPopupOpen() && popup->popupQueue().Count() == 0) __builtin_trap();
      }
      engine.StepFrames(2);
    }
  }
  Resources::UnloadAll();
  return 0;
}
