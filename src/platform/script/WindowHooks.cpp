/*
 * Show and Hide share Request, which forwards to the one handler slot that SetHandler replaces.
 */
#include "platform/script/WindowHooks.h"

#include <string>

#include "platform/engine/Log.h"

namespace cantoss::script::WindowHooks {

namespace {
Handler& Current() {
  // Built on first use, so SetHandler also works during another file's static initialisation.
  static Handler handler;
  return handler;
}

bool Request(std::string_view name, bool show) {
  const Handler& h = Current();
  if (!h) {
    Debug::LogWarning(std::string("No window manager to ") + (show ? "show" : "hide") + " the window '" +
                      std::string(name) + "'");
    return false;
  }
  return h(name, show);
}
}  // namespace

// An empty Handler uninstalls the current one; later requests warn and return false.
void SetHandler(Handler handler) { Current() = std::move(handler); }
bool HasHandler() { return static_cast<bool>(Current()); }
bool Show(std::string_view name) { return Request(name, true); }
bool Hide(std::string_view name) { return Request(name, false); }

}  // namespace cantoss::script::WindowHooks
