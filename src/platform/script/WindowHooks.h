#pragma once
// How the visual scripting package shows and hides windows by name: the window manager
// installs a handler when it starts and removes it when it goes. Without one, a request
// is logged and does nothing.
#include <functional>
#include <string_view>

namespace cantoss::script::WindowHooks {

// Shows (show true) or hides the window named name; returns whether such a window exists.
using Handler = std::function<bool(std::string_view name, bool show)>;

void SetHandler(Handler handler);
bool HasHandler();
bool Show(std::string_view name);
bool Hide(std::string_view name);

}  // namespace cantoss::script::WindowHooks
