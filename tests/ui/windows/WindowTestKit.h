#pragma once
// Windows for the window framework's tests: each writes its life-cycle calls into a shared
// journal ("Name.Open", "Name.Closed", ...) before running the base behaviour, plus the JSON
// of scenes built from them.
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/windows/WindowBase.h"
#include "ui/windows/WindowBaseAnimated.h"

namespace cantoss::testing {

std::vector<std::string>& Journal();
void Note(const Component& who, const char* what);

class JournalWindow : public WindowBase {
 public:
  void Initialize() override;
  void Open() override;
  void CloseImmediate() override;
  void Close() override;
  void Closed() override;
};

// Another class, derived from the first (a look-up by JournalWindow may fall back to it).
class JournalWindowB : public JournalWindow {};

class JournalAnimatedWindow : public WindowBaseAnimated {
 public:
  void Closed() override;
  void OpenEnded() override;
};

// One window object: a CanvasGroup (open or hidden as `open` says) and the window `type`
// wired to it; `extra` is appended to the window component's fields.
std::string WindowJson(const std::string& name, const std::string& type, bool open = true, bool active = true,
                       const std::string& extra = "");
// The manager's object.
std::string ManagerJson(const std::string& initialWindow = "");
// {"objects": [parts...]}
std::string SceneJson(const std::vector<std::string>& objects);

// The canvas group's three switches, for comparisons.
struct GroupState {
  float alpha;
  bool interactable;
  bool blocksRaycasts;
  friend bool operator==(const GroupState&, const GroupState&) = default;
  friend void PrintTo(const GroupState& s, std::ostream* os) {
    *os << "{alpha " << s.alpha << (s.interactable ? ", interactable" : ", not interactable")
        << (s.blocksRaycasts ? ", blocks rays}" : ", lets rays through}");
  }
};
GroupState StateOf(const WindowBase& window);
inline constexpr GroupState kShown{1.0f, true, true};
inline constexpr GroupState kHidden{0.0f, false, false};

}  // namespace cantoss::testing
