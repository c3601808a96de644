#pragma once
// LeaveMatchPopup: the phone's back button during a match asks "Leave the match?" with two
// buttons, stay (the popup closes, play goes on) and leave (to the start screen). Leaving
// loses nothing kept: a match pays and raises the level only when it is won.
#include <string>

#include "match/controller/PopupLine.h"
#include "services/LazySingleton.h"

namespace cantoss {

class LeaveMatchPopup : public LazySingleton<LeaveMatchPopup> {
 public:
  PopupLine title{"popup.leaveMatch", "Leave the match?"};
  PopupLine description{"popup.leaveMatch.text", "The prizes still on the table stay here."};
  PopupLine stay{"popup.no", "NO"};
  PopupLine leave{"popup.yes", "YES"};
  std::string sceneName = "start";  // where leaving goes
  int32_t priority = 0;

  enum class Answer { Asked, Dismissed, NoPopup };
  // The back button: asks, or, while the question shows, takes it back (as a phone's back
  // button closes a dialog). NoPopup when the scene has no popup window to ask with.
  Answer PressBack();
  // Asks (a request queued behind another popup counts as asked). False without a popup
  // window.
  bool Ask();
  // Whether the question is on screen now.
  bool IsAsking() const;
};

}  // namespace cantoss
