#pragma once
// WindowManager: finds every window of the loaded scenes when it is enabled, hides them,
// and from then on lets any code address a window by its class or its class name:
//
//   auto* hud = WindowManager::GetWindow<WindowCanThrowGameplay>();
//   WindowManager::Open("WindowHome");         // by the class's short name
//   WindowManager::Close<WindowUnlockCutscene>();
//
// All operations are class-level and reach the scene's one manager through Instance().
// Opening a window never touches the others. The manager also serves the scripting
// package's "show / hide a window by name" hook (platform/script/WindowHooks.h) while it
// is enabled.
//
// Registration, each time the component is enabled (the first time when the scene starts):
//   1. the registry is emptied;
//   2. every WindowBase of the loaded scenes, inactive objects included, in the engine's
//      object order;
//   3. each one: CloseImmediate (hidden, pending OnComplete fired), Initialize (its object
//      activated), then added under its exact class;
//   4. OnWindowsLoaded is raised;
//   5. the window whose class is named _initialWindow is opened, if there is one;
//   6. IsReady becomes true (and stays so for the process).
// A second window of a class already registered stops registration there, with an error
// in the log: the windows before it stay registered and hidden, the rest are left out,
// and steps 4-6 do not happen.
//
// Look-ups. By name: the first registered window whose class's short name (no namespace)
// is exactly that text, or nullptr. By class: the window of exactly that class; otherwise
// (an unregistered class) the first registered window, whatever its class; the typed
// forms then throw InvalidWindowCast unless it happens to be a T. With no window
// registered (or no manager at all) a look-up by class throws std::out_of_range. Both
// exceptions are caught and logged by the engine like any other thrown from a hook.
// Main thread only.
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "services/LazySingleton.h"
#include "ui/windows/IWindow.h"
#include "ui/windows/WindowBase.h"

namespace cantoss {

// A typed look-up found a window of another class.
class InvalidWindowCast : public std::bad_cast {
 public:
  explicit InvalidWindowCast(std::string message) : _message(std::move(message)) {}
  const char* what() const noexcept override { return _message.c_str(); }

 private:
  std::string _message;
};

class WindowManager : public LazySingleton<WindowManager> {
 public:
  struct WindowEntry {
    std::type_index type;  // the window's exact class
    std::string name;      // that class's short name
    Ref<WindowBase> window;
  };
  // The registry, in registration order; rebuilt at each enabling. Read-only outside.
  std::vector<WindowEntry> windowsDictionary;

  // Raised once at the end of every complete registration.
  static inline Event<> OnWindowsLoaded;
  // False until the first complete registration of the process.
  static bool IsReady() { return _isReady; }

  static IWindow* GetWindow(std::string_view windowType);
  static IWindow* GetWindow(std::type_index windowType);
  template <class T>
  static T* GetWindow();

  // Opens (closes) the window with that class name and returns it; nullptr, and nothing
  // done or logged, when no registered window has that name.
  static WindowBase* Open(std::string_view windowTypeName);
  static WindowBase* Close(std::string_view windowTypeName);
  template <class T>
  static T* Open();
  template <class T>
  static T* Close();
  // Close() on every registered window, in registry order, open or not.
  static void CloseAllWindows();

  // The short class name the registry uses for a window's class.
  static std::string ClassNameOf(std::type_index type);

  struct Registration;

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static WindowManager& Require(std::type_index forType);
  IWindow* Find(std::string_view windowType) const;
  IWindow* Find(std::type_index windowType) const;
  WindowBase* FindBase(std::string_view windowType) const;
  void Register();

  // Class name of the window opened once registration is done.
  std::string _initialWindow = "WindowMainMenu";

  static inline bool _isReady = false;
  // The manager whose handler the scripting hook holds.
  static inline Ref<WindowManager> _hookOwner;
};

template <class T>
T* WindowManager::GetWindow() {
  IWindow* found = GetWindow(std::type_index(typeid(T)));
  if (found == nullptr) return nullptr;  // the registered T has been destroyed
  T* typed = dynamic_cast<T*>(found);
  if (typed == nullptr) {
    const auto* base = dynamic_cast<WindowBase*>(found);
    throw InvalidWindowCast("WindowManager: no window of class " + ClassNameOf(typeid(T)) +
                            " is registered (the look-up fell back to a " +
                            (base != nullptr ? ClassNameOf(typeid(*base)) : std::string("window")) + ")");
  }
  return typed;
}

template <class T>
T* WindowManager::Open() {
  T* window = GetWindow<T>();
  if (window != nullptr) window->Open();
  return window;
}

template <class T>
T* WindowManager::Close() {
  T* window = GetWindow<T>();
  if (window != nullptr) window->Close();
  return window;
}

}  // namespace cantoss
