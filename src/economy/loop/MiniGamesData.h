#pragma once
// "Mini Games Data" (assets/data/minigames.json): the scenes of the game, each with the
// player level at which it unlocks, one list per data version. It chooses the scene to play
// for the player's level ("CurrentLevel"), loads it behind the fade, and writes into global
// variables which game unlocks next and how far the player has come towards it.
//
//   {"type": "MiniGamesData", "menuScene": "start", "randomLevels": false,
//    "currentDataVersion": "MiniGamesDataVersion", "coinsRewardSprite": "coin",
//    "dataMultipleList": [{"version": "1", "dataList": [
//      {"name": "game.canToss", "sceneName": "match", "sprite": "can", "unlockLevel": 0}]}]}
//
// Refused at load: no list at all, a list without games, two lists of one version, a
// negative unlock level, a scene or an object template that is not there, no menu scene,
// a global variable that nobody declares.
// A data version that names no list plays the first list (the error in the log, once per
// version). Loaded on first access and kept for the process; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/script/VariableReference.h"
#include "platform/ui/Sprite.h"

namespace cantoss {

class MiniGamesData : public DataAsset {
 public:
  static constexpr const char* kAssetPath = "data/minigames.json";

  // One game.
  struct Data {
    using CantossSerializable = void;
    // Shown as the next unlock.
    std::string name;
    // "" reloads the open scene.
    std::string sceneName;
    // Games without one are never the goal of the unlock progress.
    Ref<ui::Sprite> sprite;
    // An object template made once the scene has loaded ("" for none).
    std::string templateName;
    int32_t unlockLevel = 0;

    bool Unlocked() const;
    // Loads the scene behind the fade and makes the template in it.
    void Load() const;
    void InstantiateTemplate() const;
  };

  // The games of one data version.
  struct DataList {
    using CantossSerializable = void;
    std::string version;
    std::vector<Data> dataList;

    DataList() = default;
    DataList(std::string v, std::vector<Data> list) : version(std::move(v)), dataList(std::move(list)) {}
  };

  // Scenes queued by the last StartNewLevel.
  static inline int32_t MiniGamesCount = 0;

  // false: the game that unlocks at the player's level, while there are that many games;
  // true: any unlocked game.
  bool randomLevels = false;
  std::string menuScene;
  script::VariableReference currentDataVersion;
  Ref<ui::Sprite> coinsRewardSprite;
  std::vector<DataList> dataMultipleList;
  script::VariableReference currentGameToUnlockSprite;
  script::VariableReference currentGameToUnlockPercent;
  script::VariableReference previousGameToUnlockPercent;
  script::VariableReference currentGameToUnlockName;
  script::VariableReference allUnlocked;

  // The asset, loaded on first access; nullptr (and the error in the log) when it cannot be.
  static MiniGamesData* Instance();

  // The games of the current data version, sorted by unlock level (equal levels keep their
  // authored order).
  std::vector<Data>& dataList();

  void StartNewLevel(int32_t subLevelsCount);
  void LoadNextGame();
  void SetGameToUnlock();
  void UpdateCurrentGameUnlockPercent();
  // The order of the games by unlock level: -1 when x unlocks before y, 1 after, 0 at the
  // same level. The list is sorted stably with it: games of one level keep their order.
  static int32_t Comparison(const Data& x, const Data& y) {
    return x.unlockLevel < y.unlockLevel ? -1 : x.unlockLevel > y.unlockLevel ? 1 : 0;
  }

  const std::vector<Data>& availableScenes() const { return _availableScenes; }
  // The next game to unlock and the last one unlocked, as SetGameToUnlock found them;
  // nullptr before it ran (and, for the last one, when no unlocked game has a picture).
  const Data* currentGameToUnlock() const;
  const Data* lastGameUnLocked() const;

 private:
  DataList* _dataList = nullptr;
  std::vector<Data> _availableScenes;
  // Positions in the current list; -1 for none.
  int32_t _currentGameToUnlock = -1;
  int32_t _lastGameUnLocked = -1;
};

}  // namespace cantoss
