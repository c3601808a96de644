// Showing a popup: from WindowPopup::Init to the end of its first drawn frame (the frame's
// hooks, routines and tweens, the UI's layout, and its triangles into the 2D draw list), on
// the shipped popup template with the UI state machine. The budget is 1 ms of CPU.
// Between iterations (not timed) the popup is closed and the UI machine is all-closed again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "ui/popup/WindowPopup.h"

namespace cantoss {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "UIStateManager", "template": "templates/ui/ui_state_manager.json"},
  {"name": "WindowPopup", "template": "templates/ui/window_popup.json"},
  {"name": "Windows", "components": [{"type": "WindowManager"}]}]})";

PopupData Question() {
  PopupData data("Leave the match?", "");
  data.name = "popup.leaveMatch";
  data.titleSettings.fontSize = 64;
  data.titleSettings.textAnchor = 514;
  data.middleDescriptionSettings.text = "The prizes still on the table stay here.";
  data.middleDescriptionSettings.fontSize = 44;
  data.button1Settings = PopupButton::Settings::BlueButtonWithoutShine();
  data.button1Settings.text = "NO";
  data.button1Settings.action = [] {};
  data.button2Settings = PopupButton::Settings::YellowClaimButton();
  data.button2Settings.text = "YES";
  data.button2Settings.action = [] {};
  return data;
}

// newText: every popup asks something else (its title and text laid out afresh), as the
// first showing of a popup does; otherwise the same popup again, its text layout kept.
void Show(benchmark::State& state, bool newText) {
  Application::SetAssetsPath(CANTOSS_SOURCE_DIR "/assets");
  render::Screen::SetSize(1080, 1920);
  auto engine = std::make_unique<Engine>();
  if (std::string error = engine->LoadSceneFromJson(kScene, "popup_bench"); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine->Step();
  WindowPopup* popup = FindObjectOfType<WindowPopup>();
  ui::UiSystem& ui = ui::UiSystem::Get();
  render::Canvas2D canvas;
  const PopupData data = Question();
  // Once, so that fonts, glyphs and sprites are loaded as they are in a running game.
  popup->Init(data, false);
  engine->Step();
  ui.Draw(canvas);
  int shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    popup->Close();
    for (int f = 0; f < 120 && popup->currentPopupData(); ++f) engine->Step();
    canvas = render::Canvas2D();
    PopupData next = data;
    if (newText) {
      next.titleSettings.text = "Leave match " + std::to_string(++shown) + "?";
      next.middleDescriptionSettings.text = std::to_string(shown) + " prizes stay on the table.";
    }
    state.ResumeTiming();

    popup->Init(std::move(next), false);
    engine->Step();
    ui.Draw(canvas);
    benchmark::DoNotOptimize(popup->IsOpen());
  }
  if (!popup->currentPopupData()) state.SkipWithError("the popup did not show");
  engine.reset();
  Resources::UnloadAll();
}
void ShowPopup(benchmark::State& state) { Show(state, false); }
void ShowPopupNewText(benchmark::State& state) { Show(state, true); }
BENCHMARK(ShowPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowPopupNewText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
