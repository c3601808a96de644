// Cost of one stored-settings call on a real file: a Set is a committed SQLite transaction
// (WAL, synchronous=NORMAL: no fsync), a Get one indexed lookup. The database lives in a
// fresh folder under $TMPDIR (else /tmp); point TMPDIR at the disk you care about.
// Read the median lines: each benchmark runs several repetitions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/settings/Settings.h"

namespace {

namespace fs = std::filesystem;
using cantoss::settings::Settings;

// A store open on a fresh file for the life of one benchmark run.
class FreshStore {
 public:
  FreshStore() {
    std::string pattern = (fs::temp_directory_path() / "cantoss-bench-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) _folder = pattern;
    _error = _folder.empty() ? "cannot make a temporary folder" : Settings::Open((_folder / "settings.db").string());
  }
  ~FreshStore() {
    Settings::Close();
    std::error_code ec;
    if (!_folder.empty()) fs::remove_all(_folder, ec);
  }
  const std::string& error() const { return _error; }

 private:
  fs::path _folder;
  std::string _error;
};

void BM_SetInt(benchmark::State& state) {
  FreshStore store;
  if (!store.error().empty()) return state.SkipWithError(store.error().c_str());
  int32_t money = 0;
  for (auto _ : state) Settings::SetInt("Money", ++money);
  if (Settings::GetInt("Money") != money) state.SkipWithError("last SetInt not read back");
}

// The game's keys: a balance, revenue, a flag, the language and a dozen upgrade levels.
void BM_SetIntAcrossKeys(benchmark::State& state) {
  FreshStore store;
  if (!store.error().empty()) return state.SkipWithError(store.error().c_str());
  std::string keys[16] = {"Money", "TotalRevenue", "NoAds", "UserLanguage"};
  for (int i = 4; i < 16; ++i) keys[i] = "Upgrade" + std::to_string(i);
  int32_t n = 0;
  for (auto _ : state) {
    Settings::SetInt(keys[n & 15], n);
    ++n;
  }
}

void BM_GetInt(benchmark::State& state) {
  FreshStore store;
  if (!store.error().empty()) return state.SkipWithError(store.error().c_str());
  Settings::SetInt("Money", 1000);
  for (auto _ : state) benchmark::DoNotOptimize(Settings::GetInt("Money", 1000));
}

void BM_GetIntMissing(benchmark::State& state) {
  FreshStore store;
  if (!store.error().empty()) return state.SkipWithError(store.error().c_str());
  for (auto _ : state) benchmark::DoNotOptimize(Settings::GetInt("UserLanguage", 9));
}

void BM_SetString(benchmark::State& state) {
  FreshStore store;
  if (!store.error().empty()) return state.SkipWithError(store.error().c_str());
  bool shown = false;
  for (auto _ : state) Settings::SetString("RatePromptShown", (shown = !shown) ? "yes" : "");
}

BENCHMARK(BM_SetInt)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetIntAcrossKeys)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetInt)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetIntMissing)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetString)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
