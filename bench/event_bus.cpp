// The event bus's immediate channel: one raise heard by 10 listeners.
//   RaiseBuiltEvent10    an event built once and raised again and again (the way the
//                        localization manager raises its change event)
//   RaiseTypedEvent10    RaiseEvent(id, int, name): builds an IntEvent with its one
//                        parameter text on every raise
//   RaiseNobody          an identifier nobody registered: the look-up alone
// The per_listener counter is the time of one raise divided by its listeners.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "services/events/EventManager.h"

namespace cantoss {

class BenchBusListener : public Component {
 public:
  int heard = 0;
  void OnEvent(BaseEvent&) { benchmark::DoNotOptimize(++heard); }
};

CANTOSS_TYPE(BenchBusListener) { t.Base<Component>(); }

namespace {

constexpr int kListeners = 10;

EventManager& BusWithListeners() {
  auto& bus = GameObject::Create("Bus").AddComponent<EventManager>();
  for (int i = 0; i < kListeners; ++i) {
    auto& l = GameObject::Create("Listener").AddComponent<BenchBusListener>();
    bus.RegisterForEvent("OnLocalizationChangedEvent", &l, &BenchBusListener::OnEvent);
  }
  return bus;
}

void PerListener(benchmark::State& state, int listeners) {
  state.counters["per_listener"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * listeners, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RaiseBuiltEvent10(benchmark::State& state) {
  Engine engine;
  EventManager& bus = BusWithListeners();
  BaseEvent changed("OnLocalizationChangedEvent");
  for (auto _ : state) bus.RaiseEvent(changed);
  PerListener(state, kListeners);
}
BENCHMARK(RaiseBuiltEvent10);

void RaiseTypedEvent10(benchmark::State& state) {
  Engine engine;
  EventManager& bus = BusWithListeners();
  int32_t n = 0;
  for (auto _ : state) bus.RaiseEvent("OnLocalizationChangedEvent", ++n, "language");
  PerListener(state, kListeners);
}
BENCHMARK(RaiseTypedEvent10);

void RaiseNobody(benchmark::State& state) {
  Engine engine;
  EventManager& bus = BusWithListeners();
  BaseEvent unheard("OnPlayerLose");
  for (auto _ : state) bus.RaiseEvent(unheard);
}
BENCHMARK(RaiseNobody);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
