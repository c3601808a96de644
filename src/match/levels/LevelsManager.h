#pragma once
// Keeps the player's level number, the global variable "CurrentLevel", and raises it on a
// win (the game loop calls IncreaseLevel).
#include "platform/engine/Event.h"
#include "platform/script/Condition.h"
#include "services/LazySingleton.h"

namespace cantoss {

class LevelsData;

class LevelsManager : public LazySingleton<LevelsManager> {
 public:
  Event<> onLevelChanged;

  // "CurrentLevel" as an int32 (a fraction to the nearest, halves to the even neighbour);
  // 0 for a stored value that is no level number (LevelNumberFromStored).
  static int32_t CurrentLevel();
  static void SetCurrentLevel(int32_t level);
  // The level after level: one more, except that the last int32 level stays the last.
  static int32_t NextLevel(int32_t level);
  // CurrentLevel + 1, then onLevelChanged.
  void IncreaseLevel();
};

// True while level records remain: "level" below the table's count.
class ConditionIsNotMaxLevel : public script::Condition {
 public:
  Ref<LevelsData> levelsData;
  bool Check(GameObject* target) override;
  std::string Validate() const override;
};

}  // namespace cantoss
