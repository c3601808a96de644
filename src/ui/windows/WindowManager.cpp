/*
 * Keeps a list of the scene's windows, built on enabling, and routes open and close requests to
 * them. Static calls go through the current manager to its list, matching either the class name or
 * the exact type, and script requests arrive by name through a hook. The two kinds of look-up fail
 * differently: an unknown name gives nullptr, while an unknown type falls back to the first entry
 * or throws.
 */
#include "ui/windows/WindowManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/script/WindowHooks.h"
#include "platform/ui/CanvasGroup.h"

namespace cantoss {

namespace {

// The class name without its namespaces, for classes the registry does not know.
std::string DemangledShortName(const char* mangled) {
  // __cxa_demangle returns a malloc'd buffer, hence the std::free deleter. If demangling fails,
  // the mangled name is used as it is.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && full) ? std::string(full.get()) : std::string(mangled);
  // For "cantoss::WindowHome" the last "::" is at 7, so the name starts at 9: "WindowHome".
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool HookRequest(std::string_view name, bool show) {
  // True means that a window of that name was found, not that its visibility changed.
  return (show ? WindowManager::Open(name) : WindowManager::Close(name)) != nullptr;
}

}  // namespace

std::string WindowManager::ClassNameOf(std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::Get().Find(type)) return info->name;
  return DemangledShortName(type.name());
}

// --- registration ---------------------------------------------------------------------

void WindowManager::OnEnable() {
  _hookOwner = Ref<WindowManager>(this);
  script::WindowHooks::SetHandler(&HookRequest);
  Register();
}

void WindowManager::OnDisable() {
  // If another manager was enabled before this one is disabled, the hook already belongs to that
  // one and must stay set.
  if (_hookOwner.get() != this) return;
  _hookOwner.reset();
  script::WindowHooks::SetHandler(nullptr);
}

void WindowManager::Register() {
  windowsDictionary.clear();

  // Handles, not pointers: a window's Initialize wakes its object, and what wakes may
  // destroy or create other objects before the loop reaches them.
  std::vector<Ref<WindowBase>> found;
  for (WindowBase* w : FindObjectsOfType<WindowBase>(true)) {
    // Only windows placed in a loaded scene; the persistent scene counts as one.
    const Scene* scene = w->gameObject().scene();
    if (scene != nullptr && scene->isLoaded()) found.emplace_back(w);
  }

  for (const Ref<WindowBase>& ref : found) {
    WindowBase* window = ref.get();
    if (window == nullptr || window->isDestroying()) continue;
    // typeid on the dereferenced pointer gives the object's dynamic class, not WindowBase, so each
    // entry is keyed by its exact class.
    const std::type_index type(typeid(*window));
    std::string name = ClassNameOf(type);
    // Only reported: the window is still registered and can be looked up.
    if (!window->canvasGroup) {
      Debug::LogError("Window '" + window->gameObject().name() + "' (" + name +
                      ") has no canvas group assigned: it can be neither shown nor hidden");
    }
    // Hiding comes first because Initialize activates the object, which could otherwise show for a
    // moment.
    window->CloseImmediate();
    window->Initialize();
    // The duplicate is found only after it has been closed and initialised, so it ends up hidden
    // but without an entry. The return also skips the event, the initial window and the ready
    // flag.
    for (const WindowEntry& entry : windowsDictionary) {
      if (entry.type != type) continue;
      Debug::LogError("WindowManager: a second window of class " + name + " ('" + window->gameObject().name() +
                      "'); registration stops here and the windows after it are not registered");
      return;
    }
    windowsDictionary.push_back(WindowEntry{type, std::move(name), ref});
  }

  // Listeners run with the full list in place but before the initial window opens; on the first
  // registration IsReady is still false for them.
  OnWindowsLoaded.Invoke();
  if (WindowBase* initial = FindBase(_initialWindow)) initial->Open();
  _isReady = true;
}

// --- look-ups -------------------------------------------------------------------------

WindowBase* WindowManager::FindBase(std::string_view windowType) const {
  for (const WindowEntry& entry : windowsDictionary) {
    // The first match decides: if its window has been destroyed the result is nullptr, and later
    // entries are not tried.
    if (entry.name == windowType) return entry.window.get();
  }
  return nullptr;
}

IWindow* WindowManager::Find(std::string_view windowType) const { return FindBase(windowType); }

IWindow* WindowManager::Find(std::type_index windowType) const {
  for (const WindowEntry& entry : windowsDictionary) {
    if (entry.type == windowType) return entry.window.get();
  }
  // Reached only when no entry has exactly this class. With WindowHome registered first, asking
  // for an unregistered WindowCircularBars returns the WindowHome; asking for a base class falls
  // back in the same way.
  if (windowsDictionary.empty()) {
    throw std::out_of_range("WindowManager: no window is registered, so none can stand for " +
                            ClassNameOf(windowType));
  }
  return windowsDictionary.front().window.get();
}

// Look-ups by type throw without a manager, whereas those by name return nullptr.
WindowManager& WindowManager::Require(std::type_index forType) {
  WindowManager* manager = Instance();
  if (manager == nullptr) {
    throw std::out_of_range("WindowManager: there is no window manager in the loaded scenes to find a " +
                            ClassNameOf(forType));
  }
  return *manager;
}

IWindow* WindowManager::GetWindow(std::string_view windowType) {
  const WindowManager* manager = Instance();
  return manager != nullptr ? manager->Find(windowType) : nullptr;
}

IWindow* WindowManager::GetWindow(std::type_index windowType) { return Require(windowType).Find(windowType); }

WindowBase* WindowManager::Open(std::string_view windowTypeName) {
  const WindowManager* manager = Instance();
  WindowBase* window = manager != nullptr ? manager->FindBase(windowTypeName) : nullptr;
  if (window != nullptr) window->Open();
  return window;
}

WindowBase* WindowManager::Close(std::string_view windowTypeName) {
  const WindowManager* manager = Instance();
  WindowBase* window = manager != nullptr ? manager->FindBase(windowTypeName) : nullptr;
  if (window != nullptr) window->Close();
  return window;
}

void WindowManager::CloseAllWindows() {
  const WindowManager* manager = Instance();
  if (manager == nullptr) return;
  // Over a copy: a window's close behaviour may reach the manager again.
  const std::vector<WindowEntry> entries = manager->windowsDictionary;
  for (const WindowEntry& entry : entries) {
    // The handle is resolved at its turn, since an earlier Close may have destroyed this window.
    if (WindowBase* window = entry.window.get()) window->Close();
  }
}

struct WindowManager::Registration {
  static void Describe(TypeBuilder<WindowManager>& t) {
    t.Base<Component>();
    t.Field("_initialWindow", &WindowManager::_initialWindow);
  }
};

CANTOSS_TYPE(WindowManager) { WindowManager::Registration::Describe(t); }

}  // namespace cantoss
