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

#include "economy/loop/MiniGamesData.h"
#include "economy/loop/SceneHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/script/VariablesManager.h"

namespace {

// A folder beside the real assets: their folders and data files linked in, the fuzzed file
// written in the place of the shipped one.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cantoss-fuzz-minigames-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path assets = std::filesystem::path(CANTOSS_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
      if (entry.path().filename() == "data") continue;
      std::filesystem::create_directory_symlink(entry.path(), std::filesystem::path(pattern) / entry.path().filename());
    }
    const std::filesystem::path ownData = std::filesystem::path(pattern) / "data";
    std::filesystem::create_directory(ownData);
    for (const auto& entry : std::filesystem::directory_iterator(assets / "data")) {
      if (entry.path().filename() == "minigames.json") continue;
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
  const auto file = Folder() / "data" / "minigames.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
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
