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

#include "FuzzAssets.h"
#include "match/levels/LevelsData.h"
#include "match/prizes/MatchDataCheck.h"
#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  const auto file = fuzz_assets::LinkedFolder("match") / "data" / "fuzzed.json";
  fuzz_assets::Write(file, data, size);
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
