#pragma once
// UnlockPrizePopup: a won match on a level that unlocks a prize shows a popup with the
// prize's picture and name, a moment after the result appears. While it shows (queued
// behind another popup included) the flag variable reads true, so the win's action list
// can wait for the player before it loads the next match.
#include <string>
#include <vector>

#include "match/controller/PopupLine.h"
#include "platform/script/VariableReference.h"
#include "services/LazySingleton.h"

namespace cantoss {

class UnlockPrizePopup : public LazySingleton<UnlockPrizePopup> {
 public:
  // How one unlockable prize is shown.
  struct Prize {
    using CantossSerializable = void;
    std::string templateName;  // the level table's PrizeToUnlock
    std::string spriteName;    // its picture in the UI atlas
    PopupLine name;
  };

  PopupLine title{"unlock.title", "NEW PRIZE UNLOCKED!"};
  PopupLine button{"popup.ok", "OK"};
  std::vector<Prize> prizes;
  // For a prize missing from the list: a picture and a name that fit any.
  Prize fallback{"", "gift", {"prize.new", "A new prize"}};
  float delay = 1.0f;  // seconds of game time after the win
  int32_t priority = 0;
  // True from the win until the popup has closed; empty: no flag.
  script::VariableReference popupShowing;

  // Asks for the popup of the level's unlock now (scene wiring, tests); nothing when the
  // level unlocks nothing or the scene has no popup window.
  void Show();

 public:
  void Start() override;

 private:
  void OnWon();
  Routine ShowAfterDelay();
  void SetShowing(bool showing);
};

}  // namespace cantoss
