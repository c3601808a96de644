// Engine overhead of one frame, and of loading a scene from JSON.
//   FrameWith1000Updaters  1,000 objects, each with one component whose Update does a
//                          trivial, unoptimisable amount of work; the figure minus
//                          HooksAlone is the engine's own cost per frame.
//   HooksAlone             the same 1,000 Update calls made directly, as a baseline.
//   Load1000ObjectScene    parse, build and wake a 1,000-object scene file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"

namespace cantoss {

class BenchUpdater : public Component {
 public:
  int counter = 0;
  void Update() override { benchmark::DoNotOptimize(++counter); }
};

CANTOSS_TYPE(BenchUpdater) {
  t.Base<Component>();
  t.Field("counter", &BenchUpdater::counter);
}

namespace {

void FrameWith1000Updaters(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) GameObject::Create("o" + std::to_string(i)).AddComponent<BenchUpdater>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameWith1000Updaters);

void HooksAlone(benchmark::State& state) {
  Engine engine;
  std::vector<Component*> comps;
  for (int i = 0; i < 1000; ++i) comps.push_back(&GameObject::Create("o").AddComponent<BenchUpdater>());
  for (auto _ : state) {
    for (Component* c : comps) c->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(HooksAlone);

std::string SceneOf(int n) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) {
    if (i != 0) s += ",";
    s += R"({"id": "o)" + std::to_string(i) + R"(", "name": "Object )" + std::to_string(i) +
         R"(", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [{"type": "BenchUpdater", "counter": 3}]})";
  }
  return s + "]}";
}

void Load1000ObjectScene(benchmark::State& state) {
  const std::string text = SceneOf(1000);
  Engine engine;
  for (auto _ : state) {
    const std::string e = engine.LoadSceneFromJson(text, "bench");
    if (!e.empty()) state.SkipWithError(e.c_str());
  }
}
BENCHMARK(Load1000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
