#pragma once
// The start screen's panel of the next game to unlock: on start it has Mini Games Data
// work out the goal and the progress for the player's level, then shows what those wrote
// into the global variables: the game's name (or, once every game is unlocked,
// allUnlockedText), its picture, a bar filled to the progress and the progress in percent.
// Any part left unset is not shown.
#include <string>

#include "platform/engine/Component.h"
#include "platform/script/VariableReference.h"

namespace cantoss {

namespace ui {
class Image;
class TextLabel;
}  // namespace ui

class GameToUnlockPanel : public Component {
 public:
  Ref<ui::TextLabel> nameLabel;
  Ref<ui::Image> picture;
  Ref<ui::Image> progressBar;
  Ref<ui::TextLabel> percentLabel;
  std::string allUnlockedText = "unlock.allUnlocked";  // a localization tag, as the games' names are
  script::VariableReference nameVariable = script::VariableReference::Global("CurrentGameToUnlockName");
  script::VariableReference spriteVariable = script::VariableReference::Global("CurrentGameToUnlockSprite");
  script::VariableReference percentVariable = script::VariableReference::Global("CurrentGameToUnlockPercent");
  script::VariableReference allUnlockedVariable = script::VariableReference::Global("AllGamesUnlocked");

  // Shows the variables as they are now.
  void Refresh();

  void Start() override;
};

// "50%": a progress fraction in whole percent, rounded down so that a game shows 100% only
// once it is unlocked; outside 0..1 clamped.
std::string UnlockPercentText(float fraction);

}  // namespace cantoss
