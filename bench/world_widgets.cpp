// Cost of the widgets over the table: 100 world-anchored widgets (bars, bubbles and pulsing
// images, a third of each, from the game's own templates) following 100 targets that move
// every frame, as one headless engine Step() on the virtual clock. The target is under
// 100 us a frame for all of them. BM_TargetsOnly is the same scene and moving targets
// without widgets, the engine's own share; per_widget divides the frame by the widgets.
// Read the median lines: each benchmark runs several repetitions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "ui/windows/WindowBubbleImages.h"
#include "ui/windows/WindowCircularBars.h"
#include "ui/windows/WindowUISprites.h"

namespace {

using namespace cantoss;
constexpr int kWidgets = 100;

constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -3], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "TableWidgets", "template": "templates/ui/table_widgets.json"}]})";

struct World {
  World() {
    Application::SetHeadless(true);
    Application::SetAssetsPath(std::string(CANTOSS_SOURCE_DIR) + "/assets");
    engine = std::make_unique<Engine>();
    if (!engine->LoadSceneFromJson(kScene, "widgets").empty()) return;
    engine->Step();
    for (int i = 0; i < kWidgets; ++i) {
      Transform& t = GameObject::Create("target").transform();
      t.SetPosition(Vector3(-1.0f + 0.02f * i, 0, 1.0f + 0.05f * i));
      tween::LocalMoveTo(t, t.localPosition() + Vector3(0.5f, 0, 0.5f), 0.5f + 0.01f * i).SetLoops(-1, tween::LoopType::Yoyo);
      targets.push_back(&t);
    }
    bars = FindObjectOfType<WindowCircularBars>();
    bubbles = FindObjectOfType<WindowBubbleImages>();
    sprites = FindObjectOfType<WindowUISprites>();
    for (WindowBase* w : std::vector<WindowBase*>{bars, bubbles, sprites}) {
      w->Initialize();
      w->Open();
    }
  }

  void AddWidgets() {
    for (int i = 0; i < kWidgets; ++i) {
      switch (i % 3) {
        case 0: {
          CircularBarData data;
          data.TargetPosition = targets[i];
          data.Progress = [] { return 0.5f; };  // never ends
          bars->AddCircularBar(data);
          break;
        }
        case 1: {
          BubbleImageData data;
          data.TargetPosition = targets[i];
          data.lifeTime = 1e6f;
          bubbles->AddBubbleImageElement(data);
          break;
        }
        default:
          sprites->AddImageAtWorldPosition({}, Color::white(), targets[i]);
          break;
      }
    }
  }

  std::unique_ptr<Engine> engine;
  std::vector<Transform*> targets;
  WindowCircularBars* bars = nullptr;
  WindowBubbleImages* bubbles = nullptr;
  WindowUISprites* sprites = nullptr;
};

void Run(benchmark::State& state, World& world) {
  if (world.bars == nullptr) {
    state.SkipWithError("the widget scene did not load");
    return;
  }
  world.engine->StepFrames(60);  // every widget has popped in and settled
  for (auto _ : state) world.engine->Step();
  state.counters["per_widget"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidgets,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TargetsOnly(benchmark::State& state) {
  World world;
  Run(state, world);
}

void BM_HundredWidgetsFollowingTargets(benchmark::State& state) {
  World world;
  world.AddWidgets();
  Run(state, world);
}

BENCHMARK(BM_TargetsOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HundredWidgetsFollowingTargets)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
