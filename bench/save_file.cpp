// The save file: encoding and decoding the record, and writing and reading gameData.sv
// through the file system (the write without its flush to disk, which is the disk's time,
// not ours). Target: each under 50 microseconds for a typical record.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "economy/save/PlayerData.h"
#include "economy/save/SaveFileCodec.h"
#include "economy/save/SaveFileIo.h"

namespace {

// The record with `items` unlocked skins; the game's catalogue holds a few dozen at most.
cantoss::PlayerData Record(std::int64_t items) {
  cantoss::PlayerData record;
  record.score = 1234;
  record.soundSetting = false;
  for (std::int64_t i = 0; i < items; ++i) record.unlockedSkinItems.push_back(static_cast<std::int32_t>(i * 3));
  return record;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cantoss-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

void BM_EncodeSaveFile(benchmark::State& state) {
  const cantoss::PlayerData record = Record(state.range(0));
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    if (cantoss::EncodeSaveFile(record, bytes)) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EncodeSaveFile)->Arg(0)->Arg(3)->Arg(64)->Arg(1024);

void BM_DecodeSaveFile(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  (void)cantoss::EncodeSaveFile(Record(state.range(0)), bytes);
  for (auto _ : state) {
    cantoss::PlayerData record;
    if (cantoss::DecodeSaveFile(bytes, record)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(record.unlockedSkinItems.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSaveFile)->Arg(0)->Arg(3)->Arg(64)->Arg(1024);

// What SaveData() does, less the flush: encode, temporary file, rename over the old file.
void BM_WriteSaveFile(benchmark::State& state) {
  const TempFolder folder;
  const std::string path = folder.path + "/gameData.sv";
  const cantoss::PlayerData record = Record(state.range(0));
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    if (cantoss::EncodeSaveFile(record, bytes) ||
        cantoss::WriteFileAtomically(path, bytes, cantoss::FlushToDisk::No)) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_WriteSaveFile)->Arg(3)->Arg(1024);

// What Create() does: read the whole file, bounded, and decode it.
void BM_ReadSaveFile(benchmark::State& state) {
  const TempFolder folder;
  const std::string path = folder.path + "/gameData.sv";
  std::vector<std::uint8_t> bytes;
  (void)cantoss::EncodeSaveFile(Record(state.range(0)), bytes);
  if (cantoss::WriteFileAtomically(path, bytes)) state.SkipWithError("setup failed");
  for (auto _ : state) {
    const cantoss::FileBytes file = cantoss::ReadFileBounded(path, cantoss::kMaxSaveFileBytes);
    cantoss::PlayerData record;
    if (file.error || cantoss::DecodeSaveFile(file.bytes, record)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(record.unlockedSkinItems.data());
  }
}
BENCHMARK(BM_ReadSaveFile)->Arg(3)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
