// What analytics costs the game.
//   QueueEvent              CustomEvent(name) on the main thread while the worker drains:
//                           a lock, a map look-up, a timestamp, a queue append and, for the
//                           first event of a batch, a wake-up. Target: under 1 us.
//   QueueEventWithParameters the same with three parameters set first, as a match end does
//                           (each set once in the name's map and once in the changes the
//                           event carries).
//   IdleWorkerCpu           the process's CPU time over one second with the manager up and
//                           nothing queued (counter cpu_us_per_idle_s), against
//   IdleBaselineCpu         the same second with no manager: the worker sleeps on a
//                           condition variable, so the two must read alike (tens of
//                           microseconds of timer noise, where a 1 ms polling loop would add
//                           thousands).
// The receiver is the null one: what is measured is the game's side, not a file's.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "economy/analytics/AnalyticManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace cantoss {
namespace {

// A headless engine with a scene of one analytics manager.
class AnalyticsBench {
 public:
  AnalyticsBench() {
    Application::SetHeadless(true);
    Application::SetAssetsPath(CANTOSS_SOURCE_DIR "/assets");
    analytics::AnalyticsService::SetReceiver(nullptr);
    _engine = std::make_unique<Engine>();
    _error = _engine->LoadSceneFromJson(R"({"objects": [{"name": "Analytics", "components": [{"type": "AnalyticManager"}]}]})",
                                        "bench");
    if (!_error.empty()) return;
    _engine->Step();
    _manager = AnalyticManager::Instance();
    if (_manager == nullptr) _error = "no analytics manager";
  }
  ~AnalyticsBench() {
    if (_manager != nullptr) _manager->WaitUntilDelivered(30.0);
    _engine.reset();
  }
  const std::string& error() const { return _error; }
  AnalyticManager& manager() { return *_manager; }

 private:
  std::unique_ptr<Engine> _engine;
  AnalyticManager* _manager = nullptr;
  std::string _error;
};

void BM_QueueEvent(benchmark::State& state) {
  AnalyticsBench bench;
  if (!bench.error().empty()) {
    state.SkipWithError(bench.error().c_str());
    return;
  }
  const std::string name = "scene_start";
  bench.manager().AddEventParameter(name, "scene", std::string("match"));
  for (auto _ : state) bench.manager().CustomEvent(name);
}
BENCHMARK(BM_QueueEvent)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_QueueEventWithParameters(benchmark::State& state) {
  AnalyticsBench bench;
  if (!bench.error().empty()) {
    state.SkipWithError(bench.error().c_str());
    return;
  }
  const std::string name = "match_end";
  int64_t i = 0;
  for (auto _ : state) {
    bench.manager().CustomEvent(name, {{"outcome", std::string("won")}, {"level", i}, {"playerWealth", i * 5}});
    ++i;
  }
}
BENCHMARK(BM_QueueEventWithParameters)->Repetitions(5)->ReportAggregatesOnly(true);

int64_t ProcessCpuMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The process's CPU time over one second of sleep, with or without the manager up.
void IdleCpu(benchmark::State& state, bool withManager) {
  std::unique_ptr<AnalyticsBench> bench;
  if (withManager) {
    bench = std::make_unique<AnalyticsBench>();
    if (!bench->error().empty()) {
      state.SkipWithError(bench->error().c_str());
      return;
    }
  }
  // Let the start-up settle: the worker has taken nothing and gone to sleep.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int64_t used = 0;
  for (auto _ : state) {
    const int64_t before = ProcessCpuMicroseconds();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    used = ProcessCpuMicroseconds() - before;
  }
  state.counters["cpu_us_per_idle_s"] = static_cast<double>(used);
}

// What a sleeping process costs by itself: the worker's share is IdleWorkerCpu minus this.
void BM_IdleBaselineCpu(benchmark::State& state) { IdleCpu(state, false); }
BENCHMARK(BM_IdleBaselineCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleWorkerCpu(benchmark::State& state) { IdleCpu(state, true); }
BENCHMARK(BM_IdleWorkerCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
