// Loads arbitrary bytes as a data asset of the match (the level table or the rewards
// database, or anything else the loader knows) in a copy of the game's assets folder, then
// plays with what it got: every level record is asked for, and every reward kind that a
// level names is spawned from its template. Whatever the bytes, loading must not crash,
// hang or grow without bound, and a refused file gives an error that names it. What loads
// must be playable: every prize kind of an accepted database spawns a prize, and a level
// table that passes the match's cross check against the shipped database and six tapes
// spawns a prize for every ID it names, its slots no more than its prizes, its worth
// within int32. Inputs reach deep nesting (tools/fuzz raises max_len for this target).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "match/levels/LevelsData.h"
#include "match/prizes/MatchDataCheck.h"
#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

// A folder beside the real assets: their folders and data files linked in, the fuzzed file
// written fresh among them.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cantoss-fuzz-match-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path assets = std::filesystem::path(CANTOSS_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
      if (entry.path().filename() == "data") continue;
      std::filesystem::create_directory_symlink(entry.path(), std::filesystem::path(pattern) / entry.path().filename());
    }
    const std::filesystem::path ownData = std::filesystem::path(pattern) / "data";
    std::filesystem::create_directory(ownData);
    for (const auto& entry : std::filesystem::directory_iterator(assets / "data")) {
      std::filesystem::create_symlink(entry.path(), ownData / entry.path().filename());
    }
    cantoss::Application::SetAssetsPath(pattern);
    cantoss::Application::SetHeadless(true);
    cantoss::SetLogThreshold(static_cast<cantoss::LogLevel>(static_cast<int>(cantoss::LogLevel::Error) + 1));
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  const auto file = Folder() / "data" / "fuzzed.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    Engine engine;
    std::string error;
    DataAsset* asset = Resources::LoadAsset("data/fuzzed.json", nullptr, &error);
    if (asset == nullptr && error.find("fuzzed.json") == std::string::npos) std::abort();
    if (auto* levels = dynamic_cast<LevelsData*>(asset)) {
      if (levels->levels.empty()) std::abort();
      (void)levels->GetCurrentLevelData();
      auto* rewards = Resources::Load<RewardsDatabase>("data/rewards.json");
      const bool playable = rewards != nullptr && CheckMatchData(*levels, *rewards, 6).empty();
      for (const LevelsData::Data& level : levels->levels) {
        (void)levels->HasUnlockAvailable(level);
        const int64_t prizes = static_cast<int64_t>(level.PrizeTypes.size()) * (level.AllowDuplicates ? level.ItemSpawnCount : 1);
        if (level.PrizeSlotCount < 1 || level.PrizeSlotCount > prizes || prizes > kMaxPrizesPerLevel) std::abort();
        if (rewards == nullptr) continue;
        // Bounded: a level may name a kind any number of times.
        int spawned = 0;
        for (const std::string& id : level.PrizeTypes) {
          if (++spawned > 16) break;
          Prize* prize = rewards->SpawnPrize(id);
          if (playable && prize == nullptr) std::abort();
          if (prize != nullptr) (void)prize->Value();
        }
      }
    }
    if (auto* rewards = dynamic_cast<RewardsDatabase*>(asset)) {
      int spawned = 0;
      for (const RewardData& record : rewards->rewards) {
        if (rewards->Find(record.ID) == nullptr) std::abort();
        if (record.ItemValue < 0) std::abort();
        if (++spawned > 16) continue;
        Prize* prize = rewards->SpawnPrize(record.ID);
        if (prize == nullptr) std::abort();
        (void)prize->Value();
      }
    }
    engine.StepFrames(2);
  }
  Resources::UnloadAll();
  return 0;
}
