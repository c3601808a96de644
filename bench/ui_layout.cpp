// The UI toolkit's per-frame cost on a screen of 200 elements: a canvas, a full-screen
// backdrop and six panels, each a vertical layout group of eight rows, each row a
// horizontal layout group of an icon, a label and a button (1 + 1 + 6 + 48 + 144 = 200).
//   LayOut                 layout groups and placement of every element
//   LayOutAndHitTest       a pointer query: layout, the list of ray targets, the hit
//                          (the budget is 50 microseconds)
//   LayOutAndHitTestNewText  the same while every label's text changes each time
//   LayOutAndDraw          what the UI system does each frame in the window when nothing
//                          changed: layout, and the kept triangles into the 2D draw list
//                          (allocs_per_frame: heap allocations once warmed up, to be 0)
//   LayOutAndDrawNewText   the same while every label's text changes each frame
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "allocation_count.h"

namespace cantoss {
namespace {

struct Screen200 {
  std::unique_ptr<Engine> engine;
  std::vector<ui::TextLabel*> labels;
  int elements = 0;

  Screen200() {
    Application::SetAssetsPath(CANTOSS_SOURCE_DIR "/assets");
    render::Screen::SetSize(1080, 1920);
    engine = std::make_unique<Engine>();
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Canvas>();
    ++elements;
    ui::Sprite* coin = ui::SpriteAtlas::Default()->GetSprite("coin");
    ui::Sprite* panelSprite = ui::SpriteAtlas::Default()->GetSprite("rounded_panel");
    auto add = [&](Transform& parent, const std::string& name) -> GameObject& {
      GameObject& go = GameObject::Create(name, &parent);
      go.AddComponent<ui::RectTransform>();
      ++elements;
      return go;
    };
    GameObject& backdrop = add(root.transform(), "backdrop");
    backdrop.GetComponent<ui::RectTransform>()->SetAnchors(Vector2::zero(), Vector2::one());
    backdrop.GetComponent<ui::RectTransform>()->SetSizeDelta(Vector2::zero());
    backdrop.AddComponent<ui::Image>().color = Color(0.1f, 0.1f, 0.2f, 1);
    for (int p = 0; p < 6; ++p) {
      GameObject& panel = add(root.transform(), "panel" + std::to_string(p));
      auto* rt = panel.GetComponent<ui::RectTransform>();
      rt->SetAnchors(Vector2(0.05f + 0.5f * static_cast<float>(p % 2), 0.02f + 0.32f * static_cast<float>(p / 2)),
                     Vector2(0.45f + 0.5f * static_cast<float>(p % 2), 0.32f + 0.32f * static_cast<float>(p / 2)));
      rt->SetSizeDelta(Vector2::zero());
      auto& image = panel.AddComponent<ui::Image>();
      image.sprite = Ref<ui::Sprite>(panelSprite);
      image.type = ui::ImageType::Sliced;
      auto& column = panel.AddComponent<ui::VerticalLayoutGroup>();
      column.padding = {12, 12, 12, 12};
      column.spacing = 6;
      for (int r = 0; r < 8; ++r) {
        GameObject& row = add(panel.transform(), "row");
        auto& h = row.AddComponent<ui::HorizontalLayoutGroup>();
        h.spacing = 8;
        h.childForceExpandWidth = false;
        GameObject& icon = add(row.transform(), "icon");
        icon.AddComponent<ui::Image>().sprite = Ref<ui::Sprite>(coin);
        icon.AddComponent<ui::LayoutElement>().preferredWidth = 48;
        GameObject& text = add(row.transform(), "label");
        auto& label = text.AddComponent<ui::TextLabel>();
        label.text = "Upgrade " + std::to_string(r);
        label.fontSize = 28;
        label.alignment = ui::TextAlignmentOptions::MidlineLeft;
        labels.push_back(&label);
        text.AddComponent<ui::LayoutElement>().flexibleWidth = 1;
        GameObject& button = add(row.transform(), "buy");
        button.AddComponent<ui::Image>().color = Color(0.3f, 0.8f, 0.3f, 1);
        button.AddComponent<ui::Button>();
        button.AddComponent<ui::LayoutElement>().preferredWidth = 120;
      }
    }
    engine->Step();
  }
  ~Screen200() {
    engine.reset();
    Resources::UnloadAll();
  }
};

void LayOut(benchmark::State& state) {
  Screen200 s;
  ui::UiSystem& ui = ui::UiSystem::Get();
  for (auto _ : state) ui.LayOut();
  state.counters["elements"] = s.elements;
}
BENCHMARK(LayOut)->Unit(benchmark::kMicrosecond);

void LayOutAndHitTest(benchmark::State& state) {
  Screen200 s;
  ui::UiSystem& ui = ui::UiSystem::Get();
  int i = 0;
  for (auto _ : state) {
    const Vector2 p(static_cast<float>((i * 97) % 1080), static_cast<float>((i * 193) % 1920));
    benchmark::DoNotOptimize(ui.Raycast(p));
    ++i;
  }
  state.counters["elements"] = s.elements;
}
BENCHMARK(LayOutAndHitTest)->Unit(benchmark::kMicrosecond);

void LayOutAndHitTestNewText(benchmark::State& state) {
  Screen200 s;
  ui::UiSystem& ui = ui::UiSystem::Get();
  int i = 0;
  for (auto _ : state) {
    for (ui::TextLabel* l : s.labels) l->text = "$" + std::to_string(1000 + i);
    benchmark::DoNotOptimize(ui.Raycast(Vector2(540, 960)));
    ++i;
  }
}
BENCHMARK(LayOutAndHitTestNewText)->Unit(benchmark::kMicrosecond);

void LayOutAndDraw(benchmark::State& state) {
  Screen200 s;
  ui::UiSystem& ui = ui::UiSystem::Get();
  render::Canvas2D canvas;
  for (int warm = 0; warm < 3; ++warm) {
    ui.Draw(canvas);
    canvas.EndFrame();
  }
  const size_t allocations = gAllocations;
  size_t frames = 0;
  for (auto _ : state) {
    ui.Draw(canvas);
    canvas.EndFrame();
    ++frames;
  }
  state.counters["graphics"] = ui.drawnGraphics();
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(gAllocations - allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(LayOutAndDraw)->Unit(benchmark::kMicrosecond);

void LayOutAndDrawNewText(benchmark::State& state) {
  Screen200 s;
  ui::UiSystem& ui = ui::UiSystem::Get();
  render::Canvas2D canvas;
  int i = 0;
  for (auto _ : state) {
    for (ui::TextLabel* l : s.labels) l->text = "$" + std::to_string(1000 + i);
    ui.Draw(canvas);
    canvas.EndFrame();
    ++i;
  }
  state.counters["graphics"] = ui.drawnGraphics();
}
BENCHMARK(LayOutAndDrawNewText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
