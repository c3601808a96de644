// Taking a pooled copy and giving it back (switching it off), through the scene's pooler.
//   TakeAndGiveBack          a pool of 10 free copies of a template with one component
//   TakeAndGiveBackNineBusy  the same with the first 9 copies in use, so each request
//                            walks past them
//   TakeAndGiveBackBare      copies that are a bare scene object (no component)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Resources.h"
#include "services/pools/ObjectPooler.h"

namespace cantoss {

class BenchPooled : public Component {
 public:
  int enabled = 0;
  void OnEnable() override { benchmark::DoNotOptimize(++enabled); }
  void OnDisable() override { benchmark::DoNotOptimize(--enabled); }
};

CANTOSS_TYPE(BenchPooled) { t.Base<Component>(); }

namespace {

// A throw-away assets folder holding the two templates.
struct BenchAssets {
  std::filesystem::path root;
  BenchAssets() {
    root = std::filesystem::temp_directory_path() / ("cantoss-bench-pools-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates/coin.json") << R"({"name": "Coin", "components": [{"type": "BenchPooled"}]})";
    std::ofstream(root / "templates/bare.json") << R"({"name": "Bare"})";
    Application::SetAssetsPath(root.string());
  }
  ~BenchAssets() {
    Resources::UnloadAll();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

ObjectPooler& MakePooler(Engine& engine, const char* templatePath) {
  const std::string scene = std::string(R"({"objects": [{"name": "Pooler", "components": [{"type": "ObjectPooler",
    "itemsToPool": [{"itemName": "Coin", "objectToPool": ")") + templatePath + R"(", "amountToPool": 10, "shouldExpand": true}]}]}]})";
  const std::string error = engine.LoadSceneFromJson(scene, "bench");
  if (!error.empty()) std::abort();
  return *ObjectPooler::Instance();
}

void Run(benchmark::State& state, const char* templatePath, int busy) {
  BenchAssets assets;
  Engine engine;
  ObjectPooler& pooler = MakePooler(engine, templatePath);
  for (int i = 0; i < busy; ++i) pooler.GetPooledObject("Coin", true);
  for (auto _ : state) {
    GameObject* coin = pooler.GetPooledObject("Coin", true);
    benchmark::DoNotOptimize(coin);
    coin->SetActive(false);
  }
  if (pooler.GetPooledObjectQuantity("Coin") != 10) state.SkipWithError("the pool grew");
}

void TakeAndGiveBack(benchmark::State& state) { Run(state, "templates/coin.json", 0); }
BENCHMARK(TakeAndGiveBack);

void TakeAndGiveBackNineBusy(benchmark::State& state) { Run(state, "templates/coin.json", 9); }
BENCHMARK(TakeAndGiveBackNineBusy);

void TakeAndGiveBackBare(benchmark::State& state) { Run(state, "templates/bare.json", 0); }
BENCHMARK(TakeAndGiveBackBare);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
