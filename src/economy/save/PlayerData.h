#pragma once
// The player record kept in gameData.sv. Of its fields the game itself reads only
// soundSetting (the sound manager, on start and on each toggle); the others are carried
// through every load and save unchanged. The balance and the ads-removed flag the game
// uses live in the stored settings ("Money", "NoAds"), not here.
#include <cstdint>
#include <vector>

#include "economy/save/PlayerDataHandler.h"
#include "economy/save/SaveFileCodec.h"

namespace cantoss {

// Fields in declaration order, which is also their order in the file.
struct PlayerData : PlayerDataHandler<PlayerData> {
  std::int32_t score = 0;
  std::int32_t highScore = 0;
  float cash = 10.0F;
  std::vector<std::int32_t> unlockedSkinItems;
  std::int32_t selectedSkinID = 0;
  bool soundSetting = true;  // sound on (true) or muted
  bool adsRemoved = false;

  // Field by field; a NaN cash makes two records unequal, as floats do.
  bool operator==(const PlayerData&) const = default;
};

// The one live record belongs to the economy library; other code must not make its own copy.
extern template class PlayerDataHandler<PlayerData>;

}  // namespace cantoss
