/*
 * Records the life-cycle calls of test windows and builds the scene text that creates them. Each
 * override notes "object.method" in one shared journal, then hands over to its base class. The
 * JSON builders nest: window and manager objects are passed to SceneJson, and the type names in
 * them match the types registered at the end.
 */
#include "WindowTestKit.h"

#include "platform/engine/Registration.h"

namespace cantoss::testing {

// The journal lives as long as the process, so entries from an earlier test stay until someone
// clears them through this reference.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Note(const Component& who, const char* what) { Journal().push_back(who.gameObject().name() + "." + what); }

void JournalWindow::Initialize() {
  // Noting first keeps the order readable: calls the base makes in turn are journaled after this
  // one.
  Note(*this, "Initialize");
  WindowBase::Initialize();
}
void JournalWindow::Open() {
  Note(*this, "Open");
  WindowBase::Open();
}
void JournalWindow::CloseImmediate() {
  Note(*this, "CloseImmediate");
  WindowBase::CloseImmediate();
}
void JournalWindow::Close() {
  Note(*this, "Close");
  WindowBase::Close();
}
void JournalWindow::Closed() {
  Note(*this, "Closed");
  WindowBase::Closed();
}

void JournalAnimatedWindow::Closed() {
  Note(*this, "Closed");
  WindowBaseAnimated::Closed();
}
void JournalAnimatedWindow::OpenEnded() {
  Note(*this, "OpenEnded");
  WindowBaseAnimated::OpenEnded();
}

std::string WindowJson(const std::string& name, const std::string& type, bool open, bool active,
                       const std::string& extra) {
  const std::string group =
      open ? R"({"type": "CanvasGroup"})"
           : R"({"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false})";
  // The name doubles as id, so "@A" in canvasGroup points window A at its own object. A non-empty
  // extra must start with its own comma, as it follows the last field directly.
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [)" + group + R"(, {"type": ")" + type + R"(", "canvasGroup": "@)" + name + "\"" + extra +
         "}]}";
}

std::string ManagerJson(const std::string& initialWindow) {
  std::string fields = initialWindow.empty() ? "" : R"(, "_initialWindow": ")" + initialWindow + "\"";
  return R"({"name": "Windows", "components": [{"type": "WindowManager")" + fields + "}]}";
}

std::string SceneJson(const std::vector<std::string>& objects) {
  std::string out = R"({"objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) out += (i > 0 ? ", " : "") + objects[i];
  return out + "]}";
}

// The window's canvasGroup must already be set, since it is dereferenced unchecked.
GroupState StateOf(const WindowBase& window) {
  const ui::CanvasGroup& g = *window.canvasGroup;
  return {g.alpha, g.interactable, g.blocksRaycasts};
}

CANTOSS_TYPE(JournalWindow) { t.Base<WindowBase>(); }
CANTOSS_TYPE(JournalWindowB) { t.Base<JournalWindow>(); }
CANTOSS_TYPE(JournalAnimatedWindow) { t.Base<WindowBaseAnimated>(); }

}  // namespace cantoss::testing
