// Localization on the main thread, over the shipped table (assets/data/localization.json).
//   LookupInCurrentLanguage    the manager's GetLocalizedEntry of a tag (target: under 100 ns)
//   LookupWithoutCopy          the table's FindLocalizedEntry, the lookup alone
//   SwitchLanguage500Labels    a language change rewriting 500 localized labels of the scene
//                              (target: under 2 ms)
#include <benchmark/benchmark.h>

#include "economy/localization/LocalizationManager.h"
#include "economy/localization/LocalizedElement.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace cantoss {
namespace {

LocalizationManager& Manager() {
  auto& manager = GameObject::Create("Localization").AddComponent<LocalizationManager>();
  manager.LocalizationLanguage(LocalizationManager::esES);
  return manager;
}

void LookupInCurrentLanguage(benchmark::State& state) {
  Engine engine;
  LocalizationManager& manager = Manager();
  for (auto _ : state) benchmark::DoNotOptimize(manager.GetLocalizedEntry("result.tapToContinue"));
}
BENCHMARK(LookupInCurrentLanguage);

void LookupWithoutCopy(benchmark::State& state) {
  Engine engine;
  LocalizationManager& manager = Manager();
  const LocalizationData& data = *manager.Data();
  for (auto _ : state) benchmark::DoNotOptimize(data.FindLocalizedEntry("result.tapToContinue", 10));
}
BENCHMARK(LookupWithoutCopy);

void SwitchLanguage500Labels(benchmark::State& state) {
  Engine engine;
  LocalizationManager& manager = Manager();
  const char* tags[] = {"menu.play", "result.won", "hud.you", "unlock.title", "result.tapToContinue"};
  for (int i = 0; i < 500; ++i) {
    GameObject& go = GameObject::Create("Label");
    go.AddComponent<ui::RectTransform>();
    go.AddComponent<ui::TextLabel>();
    go.AddComponent<LocalizedElement>().key.tagId = tags[i % 5];
  }
  engine.StepFrames(1);
  int32_t language = LocalizationManager::esES;
  for (auto _ : state) {
    language = language == LocalizationManager::esES ? LocalizationManager::enUS : LocalizationManager::esES;
    manager.LocalizationLanguage(language);
  }
}
BENCHMARK(SwitchLanguage500Labels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cantoss

BENCHMARK_MAIN();
