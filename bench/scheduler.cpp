// The action scheduler with 10,000 named delayed actions in one scene. Each figure is
// engine time of one frame (Engine::Step), all actions running on one RoutineLoader.
//   SteadyState10000     10,000 named actions always pending, each firing after 1 s and
//                        scheduling its own name again: about 167 fire and are
//                        rescheduled in every frame, the rest wait
//   ScheduleAll10000     the frame in which all 10,000 are scheduled (from Update)
//   FireAll10000         the frame in which all 10,000 fire together
//   Replace100Of10000    a frame that replaces 100 pending names (each replacement stops
//                        the routine it replaces)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "services/scheduler/RoutineLoader.h"

namespace cantoss {

// Schedules a batch of named actions from its Update, so that scheduling counts as frame time.
class BenchScheduleBatch : public Component {
 public:
  const std::vector<std::string>* names = nullptr;
  size_t count = 0;
  float delay = 1.0f;
  int* fired = nullptr;
  void Update() override {
    if (count == 0) return;
    RoutineLoader* loader = RoutineLoader::Instance();
    int* f = fired;
    for (size_t i = 0; i < count; ++i) loader->LoadDelayedAction((*names)[i], [f] { ++*f; }, delay);
    count = 0;
  }
};

CANTOSS_TYPE(BenchScheduleBatch) { t.Base<Component>(); }

namespace {

constexpr int kActions = 10000;

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  names.reserve(n);
  for (int i = 0; i < n; ++i) names.push_back("Button (" + std::to_string(i) + ")");
  return names;
}

// Keeps itself going: fires, counts, schedules its own name again.
void Reschedule(RoutineLoader* loader, const std::string* name, int* fired) {
  loader->LoadDelayedAction(*name, [loader, name, fired] {
    ++*fired;
    Reschedule(loader, name, fired);
  }, 1.0f);
}

void SteadyState10000(benchmark::State& state) {
  Engine engine;
  auto& loader = GameObject::Create("Scheduler").AddComponent<RoutineLoader>();
  const auto names = Names(kActions);
  int fired = 0;
  // Spread over one second so that the same share fires in every frame.
  for (int i = 0; i < kActions; ++i) {
    loader.LoadDelayedAction(names[i], [&loader, &names, &fired, i] {
      ++fired;
      Reschedule(&loader, &names[i], &fired);
    }, static_cast<float>(i % 60) / 60.0f);
  }
  engine.StepFrames(120);
  fired = 0;
  for (auto _ : state) engine.Step();
  state.counters["fired_per_frame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
  state.counters["pending"] = static_cast<double>(loader.runningRoutineDictionary.size());
}
BENCHMARK(SteadyState10000)->Unit(benchmark::kMicrosecond);

void ScheduleAll10000(benchmark::State& state) {
  const auto names = Names(kActions);
  for (auto _ : state) {
    state.PauseTiming();
    {
      Engine engine;
      GameObject::Create("Scheduler").AddComponent<RoutineLoader>();
      int fired = 0;
      auto& batch = GameObject::Create("Batch").AddComponent<BenchScheduleBatch>();
      batch.names = &names;
      batch.fired = &fired;
      batch.delay = 10.0f;
      engine.StepFrames(1);  // Start runs before the first Update
      state.ResumeTiming();
      batch.count = kActions;
      engine.Step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(ScheduleAll10000)->Unit(benchmark::kMicrosecond);

void FireAll10000(benchmark::State& state) {
  const auto names = Names(kActions);
  for (auto _ : state) {
    state.PauseTiming();
    {
      Engine engine;
      auto& loader = GameObject::Create("Scheduler").AddComponent<RoutineLoader>();
      int fired = 0;
      for (int i = 0; i < kActions; ++i) loader.LoadDelayedAction(names[i], [&fired] { ++fired; }, 0.5f);
      engine.StepFrames(29);  // 0.5 s is reached in the 30th frame
      state.ResumeTiming();
      engine.Step();
      state.PauseTiming();
      if (fired != kActions) state.SkipWithError("not all actions fired in the measured frame");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(FireAll10000)->Unit(benchmark::kMicrosecond);

void Replace100Of10000(benchmark::State& state) {
  Engine engine;
  auto& loader = GameObject::Create("Scheduler").AddComponent<RoutineLoader>();
  const auto names = Names(kActions);
  int fired = 0;
  for (int i = 0; i < kActions; ++i) loader.LoadDelayedAction(names[i], [&fired] { ++fired; }, 1e6f);
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      loader.LoadDelayedAction(names[next], [&fired] { ++fired; }, 1e6f);
      next = (next + 1) % names.size();
    }
    engine.Step();
  }
}
BENCHMARK(Replace100Of10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
