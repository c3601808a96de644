// Cost of the tween phase of one frame: 1,000 tweens running at once, as one headless
// engine Step() on the virtual clock. The target is under 50 ns per tween. Each case
// reports per_tween (the whole frame divided by the tweens, in seconds: "31.2n" is 31.2 ns); BM_FrameWithoutTweens is
// the same 1,000 objects with nothing tweening, the engine's own share of those figures.
// Read the median lines: each benchmark runs several repetitions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace {

using namespace cantoss;
constexpr int kTweens = 1000;

struct World {
  World() {
    Application::SetHeadless(true);
    engine = std::make_unique<Engine>();
    for (int i = 0; i < kTweens; ++i) objects.push_back(&GameObject::Create("o"));
  }
  std::unique_ptr<Engine> engine;
  std::vector<GameObject*> objects;
};

void Run(benchmark::State& state, World& world, int tweens) {
  world.engine->StepFrames(30);  // every tween has begun
  for (auto _ : state) world.engine->Step();
  if (tweens > 0 && tween::ActiveCount() != tweens) state.SkipWithError("tweens ended during the run");
  // Seconds per tween, printed with an SI prefix ("31.2n" is 31.2 ns).
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWithoutTweens(benchmark::State& state) {
  World world;
  Run(state, world, 0);
}

// The common case: positions of scene objects, looping back and forth.
void BM_FrameWithTransformTweens(benchmark::State& state) {
  World world;
  for (int i = 0; i < kTweens; ++i) {
    tween::LocalMoveTo(world.objects[i]->transform(), {1, 2, 3}, 0.5f + 0.001f * i).SetLoops(-1, tween::LoopType::Yoyo);
  }
  Run(state, world, kTweens);
}

// Values behind closures (count-ups, slider values, material properties), with the
// default ease or with Elastic, the dearest one (an exp2 and a sin a frame).
void ValueTweens(benchmark::State& state, bool elastic) {
  World world;
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    tween::Tween t = tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
                         .SetLoops(-1, tween::LoopType::Yoyo);
    if (elastic) t.SetEase(tween::Ease::OutElastic);
  }
  Run(state, world, kTweens);
  benchmark::DoNotOptimize(values.data());
}
void BM_FrameWithValueTweens(benchmark::State& state) { ValueTweens(state, false); }
void BM_FrameWithElasticValueTweens(benchmark::State& state) { ValueTweens(state, true); }

// A mix as a busy screen has it: moves, scales, rotations, punches in sequences with
// callbacks, unscaled tweens, OnUpdate callbacks.
void BM_FrameWithMixedTweens(benchmark::State& state) {
  World world;
  int updates = 0;
  for (int i = 0; i < kTweens; ++i) {
    Transform& t = world.objects[i]->transform();
    switch (i % 5) {
      case 0: tween::LocalMoveTo(t, {1, 2, 3}, 0.7f).SetLoops(-1, tween::LoopType::Yoyo); break;
      case 1: tween::ScaleTo(t, 1.5f, 0.83f).SetLoops(-1, tween::LoopType::Yoyo).SetEase(tween::Ease::InOutQuad); break;
      case 2: tween::LocalRotateTo(t, Vector3(0, 90, 0), 0.5f).SetLoops(-1, tween::LoopType::Yoyo); break;
      case 3: {
        tween::Sequence s = tween::NewSequence();
        s.Append(tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.3f, 6, 1)).AppendCallback([&updates] { ++updates; }).SetLoops(-1);
        break;
      }
      case 4:
        tween::MoveTo(t, {0, 1, 0}, 0.6f).SetLoops(-1).SetUpdate(true).OnUpdate([&updates] { ++updates; });
        break;
    }
  }
  Run(state, world, kTweens);
  benchmark::DoNotOptimize(updates);
}

BENCHMARK(BM_FrameWithoutTweens)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithTransformTweens)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithValueTweens)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithElasticValueTweens)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithMixedTweens)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
