// What a credit costs, measured against the stored-settings write it is made of.
//   SettingsWrite           one SetInt on a real database file: the unit of comparison.
//   AddNoListener           Add(1, false) with nobody listening: two reads and two writes
//                           (balance and lifetime revenue are each saved before Add
//                           returns), so about two SettingsWrite.
//   AddWithOneLabel         the same with one money label subscribed.
//   ChangeEventOneLabel     what the label adds to a credit: the change event re-reading the
//                           balance, the "$" text with FormatNumberOver10K, the label set.
// AddWithOneLabel - AddNoListener (= ChangeEventOneLabel) is the cost of the label; it must
// stay well under one SettingsWrite. The database lives in a fresh folder under $TMPDIR.
#include <benchmark/benchmark.h>

#include <string>

#include "SettingsSceneBench.h"
#include "economy/currency/CurrencyController.h"
#include "platform/engine/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {
namespace {

// A headless engine with a scene of one controller and, if asked, one money label, over a
// stored-settings database of its own.
class CurrencyBench {
 public:
  explicit CurrencyBench(bool withLabel)
      : _scene("currency", R"({"objects": [{"name": "Currency", "components": [{"type": "CurrencyController"}]})" +
                               std::string(withLabel ? R"(, {"id": "label", "name": "Label", "components": [
        {"type": "RectTransform"}, {"type": "TextLabel"},
        {"type": "CurrencyChangeController", "_moneyText": "@label"}]})"
                                                     : "") +
                               "]}") {
    if (!_scene.error().empty()) return;
    _controller = CurrencyController::Instance();
    if (_controller == nullptr) _scene.Fail("no currency controller");
  }

  const std::string& error() const { return _scene.error(); }
  CurrencyController& controller() { return *_controller; }
  Engine& engine() { return _scene.engine(); }

 private:
  SettingsSceneBench _scene;
  CurrencyController* _controller = nullptr;
};

void SettingsWrite(benchmark::State& state) {
  CurrencyBench bench(false);
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  int32_t money = 0;
  for (auto _ : state) settings::Settings::SetInt("Money", ++money);
}
BENCHMARK(SettingsWrite)->Repetitions(5)->ReportAggregatesOnly(true);

void AddNoListener(benchmark::State& state) {
  CurrencyBench bench(false);
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  for (auto _ : state) bench.controller().Add(1, false);
}
BENCHMARK(AddNoListener)->Repetitions(5)->ReportAggregatesOnly(true);

void AddWithOneLabel(benchmark::State& state) {
  CurrencyBench bench(true);
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  for (auto _ : state) bench.controller().Add(1, false);
  // The label must have followed every credit, or the figure measured nothing.
  const std::string expected = "$" + std::to_string(bench.controller().CurrentMoney());
  if (bench.controller().CurrentMoney() < 10000 &&
      bench.engine().Find("Label")->GetComponent<ui::TextLabel>()->text != expected) {
    state.SkipWithError("the label did not follow the balance");
  }
}
BENCHMARK(AddWithOneLabel)->Repetitions(5)->ReportAggregatesOnly(true);

void ChangeEventOneLabel(benchmark::State& state) {
  CurrencyBench bench(true);
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  settings::Settings::SetInt("Money", 1234567);  // the K form: the formatter's longer path
  for (auto _ : state) bench.controller().TriggerCurrencyChangedEvent();
}
BENCHMARK(ChangeEventOneLabel)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
