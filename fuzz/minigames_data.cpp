// Loads arbitrary bytes as the game's sequence of scenes ("Mini Games Data") in a copy of
// the game's assets folder, then runs the sequence over it for a range of player levels:
// the scene chosen, the unlock goal and its progress. Whatever the bytes, loading must not
// crash or hang, a refused file gives an error that names it, and what loads can be played:
// at least one list, no list without games, a chosen scene that is a game of the list or
// the menu, and progress towards a locked game between 0 and 1.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzAssets.h"
#include "economy/loop/MiniGamesData.h"
#include "economy/loop/SceneHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/script/VariablesManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cantoss;
  const auto file = fuzz_assets::LinkedFolder("minigames", "minigames.json") / "data" / "minigames.json";
  fuzz_assets::Write(file, data, size);
  {
    Engine engine;
    std::string error;
    DataAsset* asset = Resources::LoadAsset(MiniGamesData::kAssetPath, nullptr, &error);
    if (asset == nullptr && error.find("minigames.json") == std::string::npos) std::abort();
    if (auto* games = dynamic_cast<MiniGamesData*>(asset)) {
      if (games->dataMultipleList.empty()) std::abort();
      for (const MiniGamesData::DataList& list : games->dataMultipleList) {
        if (list.dataList.empty()) std::abort();
      }
      for (int level : {0, 1, 2, 5, 1000}) {
        script::VariablesManager::SetGlobal("CurrentLevel", level);
        games->SetGameToUnlock();
        games->UpdateCurrentGameUnlockPercent();
        // What the asset's own references hold: each names a declared global, or none.
        if (!games->allUnlocked.empty() && !games->allUnlocked.Get(nullptr).AsBool()) {
          const float now = games->currentGameToUnlockPercent.Get(nullptr).AsFloat();
          const float before = games->previousGameToUnlockPercent.Get(nullptr).AsFloat();
          if (!(now >= 0.0f && now < 1.0f && before >= 0.0f && before <= now)) std::abort();
        }
        games->StartNewLevel(level % 3);
        const std::string& chosen = SceneHelper::PendingScene();
        bool known = chosen == games->menuScene || chosen == engine.activeScene().name();
        for (const MiniGamesData::Data& game : games->dataList()) known = known || game.sceneName == chosen;
        if (!known) std::abort();
      }
      engine.StepFrames(2);
    }
  }
  SceneHelper::Reset();
  Resources::UnloadAll();
  return 0;
}
