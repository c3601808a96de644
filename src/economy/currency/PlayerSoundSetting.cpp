// The sound manager keeps its switch in the player's save file. The manager lives below
// the economy (services), so it cannot reach PlayerData itself; this library hands it the
// store when it is loaded, before any scene runs.
#include "economy/save/PlayerData.h"
#include "services/audio/SoundManager.h"

namespace cantoss {
namespace {

[[maybe_unused]] const bool kInstalled = [] {
  SoundManager::SetSettingStore({
      [] { return PlayerData::Instance().soundSetting; },
      [](bool isSoundOn) {
        PlayerData& record = PlayerData::Instance();
        record.soundSetting = isSoundOn;
        // A failed write is logged by the store; the switch still holds for this session.
        (void)record.SaveData();
      },
  });
  return true;
}();

}  // namespace
}  // namespace cantoss
