// The window manager in small scenes: registration when it is enabled, look-ups by class
// and by class name, opening and closing, and the scripting package's hook.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "WindowTestKit.h"
#include "platform/engine/Resources.h"
#include "platform/script/WindowHooks.h"
#include "support/EngineFixture.h"
#include "ui/windows/WindowHome.h"
#include "ui/windows/WindowMainGameplay.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowUnlockCutscene.h"

namespace cantoss::testing {
namespace {

class WindowManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
    // Added before a test loads its scene, so the registration that comes with loading is counted
    // too.
    _loadedListener = WindowManager::OnWindowsLoaded.AddListener([this] { ++windowsLoaded; });
  }
  void TearDown() override {
    // The event is static and outlives the fixture. A listener left behind would hold a dangling
    // "this" when a later test raises it.
    WindowManager::OnWindowsLoaded.RemoveListener(_loadedListener);
    EngineTest::TearDown();
  }

  template <class T>
  T& Window(const std::string& name) {
    GameObject* go = engine().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<T>();
  }
  WindowManager& Manager() { return *WindowManager::Instance(); }
  // Lists object names in the registry's own order, which lets tests check the order of
  // registration as well as its content.
  std::vector<std::string> RegisteredNames() {
    std::vector<std::string> out;
    for (const auto& entry : Manager().windowsDictionary) out.push_back(entry.window->gameObject().name());
    return out;
  }
  // Enabling the manager runs the registration, so this repeats it without reloading the scene.
  void Reenable() {
    Manager().SetEnabled(false);
    Manager().SetEnabled(true);
  }

  int windowsLoaded = 0;

 private:
  ListenerId _loadedListener = 0;
};

// First in the file: IsReady is process-wide, so only a run that has not yet completed a
// registration shows that a failed one leaves it false.
TEST_F(WindowManagerTest, SecondWindowOfAClassEndsRegistrationThere) {
  const bool readyBefore = WindowManager::IsReady();
  // Registration follows scene order: Home and Cutscene are added, HomeAgain is hidden and then
  // refused as a second WindowHome, and Gameplay is never looked at. The manager names Cutscene as
  // its initial window.
  LoadScene(SceneJson({WindowJson("Home", "WindowHome"), WindowJson("Cutscene", "WindowUnlockCutscene"),
                       WindowJson("HomeAgain", "WindowHome"), WindowJson("Gameplay", "WindowMainGameplay"),
                       ManagerJson("WindowUnlockCutscene")}));

  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"Home", "Cutscene"}));
  EXPECT_EQ(StateOf(Window<WindowHome>("Home")), kHidden);
  EXPECT_EQ(StateOf(Window<WindowUnlockCutscene>("Cutscene")), kHidden) << "the initial window is not opened";
  EXPECT_EQ(StateOf(Window<WindowHome>("HomeAgain")), kHidden) << "hidden before its add failed";
  EXPECT_EQ(StateOf(Window<WindowMainGameplay>("Gameplay")), kShown) << "never reached";
  // The failed registration stops before its final steps: the event is not raised, the initial
  // window is not opened and readiness does not change.
  EXPECT_EQ(windowsLoaded, 0);
  EXPECT_EQ(WindowManager::IsReady(), readyBefore);
  EXPECT_TRUE(log().Contains("a second window of class WindowHome ('HomeAgain')"));
}

TEST_F(WindowManagerTest, RegistersEveryWindowHiddenAndActiveInSceneOrder) {
  // B's object starts switched off, so finding it below shows that registration both reaches
  // inactive windows and activates them.
  LoadScene(SceneJson({WindowJson("A", "JournalWindow"), WindowJson("B", "JournalWindowB", true, false),
                       WindowJson("Home", "WindowHome"), ManagerJson()}));

  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"A", "B", "Home"}));
  // Each window is hidden before it is initialized, and is finished before the next one starts.
  // Home is registered too but writes no journal entries.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.CloseImmediate", "A.Initialize", "B.CloseImmediate",
                                                 "B.Initialize"}));
  for (const char* name : {"A", "B", "Home"}) {
    GameObject* go = engine().Find(name);
    ASSERT_NE(go, nullptr) << name << " is active after registration";
    EXPECT_EQ(StateOf(*go->GetComponent<WindowBase>()), kHidden) << name;
  }
  // No class is called WindowMainMenu: nothing opens, and the manager is still ready.
  EXPECT_EQ(windowsLoaded, 1);
  EXPECT_TRUE(WindowManager::IsReady());
}

TEST_F(WindowManagerTest, InitialWindowOpensAfterWindowsLoaded) {
  LoadScene(SceneJson({WindowJson("Home", "WindowHome", false), WindowJson("Cutscene", "WindowUnlockCutscene"),
                       ManagerJson("WindowHome")}));
  // Starts as true so that the check fails if the listener is never called.
  bool homeOpenWhenLoaded = true;
  // Added after the scene has loaded, so it sees only the registration that Reenable runs. It
  // refers to a local variable and must be removed before the test returns.
  const ListenerId id = WindowManager::OnWindowsLoaded.AddListener(
      [&] { homeOpenWhenLoaded = WindowManager::GetWindow<WindowHome>()->IsOpen(); });
  // Loading has already opened Home as the initial window. The second registration hides it again,
  // raises the event, and only then opens it.
  Reenable();
  WindowManager::OnWindowsLoaded.RemoveListener(id);

  EXPECT_FALSE(homeOpenWhenLoaded);
  EXPECT_EQ(StateOf(Window<WindowHome>("Home")), kShown);
  EXPECT_EQ(StateOf(Window<WindowUnlockCutscene>("Cutscene")), kHidden);
  EXPECT_EQ(windowsLoaded, 2) << "once per registration";
}

TEST_F(WindowManagerTest, ReenablingForgetsTheOldRegistry) {
  LoadScene(SceneJson({WindowJson("Home", "WindowHome"), WindowJson("Cutscene", "WindowUnlockCutscene"),
                       ManagerJson()}));
  // Opened by hand so that the kHidden check at the end shows that the second registration hid it.
  Window<WindowUnlockCutscene>("Cutscene").Open();
  Destroy(engine().Find("Home"));
  // The destruction has to be complete before registration runs again, or Home could still be
  // found.
  engine().FlushDestroys();
  GameObject& added = GameObject::Create("Gameplay");
  added.AddComponent<WindowMainGameplay>().canvasGroup = &added.AddComponent<ui::CanvasGroup>();
  Reenable();

  // Home is gone, the object made at run time is in, and Cutscene is accepted once more. Had its
  // old entry been kept, it would have counted as a second window of its class.
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"Cutscene", "Gameplay"}));
  EXPECT_EQ(StateOf(Window<WindowUnlockCutscene>("Cutscene")), kHidden);
}

TEST_F(WindowManagerTest, TemplateIsRegisteredOnlyOncePlacedInTheScene) {
  LoadScene(SceneJson({ManagerJson()}));
  // Loading a template does not place it in the scene, so the first Reenable must find no window.
  Template* home = Resources::LoadTemplate("templates/ui/window_home.json");
  ASSERT_NE(home, nullptr);
  Reenable();
  EXPECT_TRUE(Manager().windowsDictionary.empty());

  GameObject* placed = Instantiate(*home);
  ASSERT_NE(placed, nullptr);
  Reenable();
  // Compared with the placed object's own name, so the test does not depend on how Instantiate
  // names its copies.
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{placed->name()}));
  EXPECT_EQ(StateOf(*placed->GetComponent<WindowHome>()), kHidden);
}

TEST_F(WindowManagerTest, LookupByNameIsExactShortClassName) {
  LoadScene(SceneJson({WindowJson("Home", "WindowHome"), WindowJson("A", "JournalWindow"), ManagerJson()}));
  struct Case {
    const char* name;
    const char* finds;  // object name, or nullptr
  };
  // The misses cover different case, a namespace in either notation, a base class and an empty
  // name. WindowBase finds nothing even though the registered windows derive from it: the name
  // must be that of the window's own class.
  const Case cases[] = {{"WindowHome", "Home"},       {"JournalWindow", "A"},     {"windowhome", nullptr},
                        {"cantoss.WindowHome", nullptr}, {"cantoss::WindowHome", nullptr}, {"WindowBase", nullptr},
                        {"", nullptr}};
  for (const Case& c : cases) {
    // A dynamic_cast of a null pointer gives null, so this line serves hits and misses alike.
    auto* found = dynamic_cast<WindowBase*>(WindowManager::GetWindow(std::string(c.name)));
    if (c.finds == nullptr) {
      EXPECT_EQ(found, nullptr) << c.name;
    } else {
      // Must be an ASSERT, as the next line uses the pointer.
      ASSERT_NE(found, nullptr) << c.name;
      EXPECT_EQ(found->gameObject().name(), c.finds) << c.name;
    }
  }
}

TEST_F(WindowManagerTest, LookupByClassFallsBackToTheFirstRegisteredWindow) {
  LoadScene(SceneJson({WindowJson("B", "JournalWindowB"), WindowJson("Gameplay", "WindowMainGameplay"),
                       ManagerJson()}));
  auto& first = Window<JournalWindowB>("B");
  auto& gameplay = Window<WindowMainGameplay>("Gameplay");

  EXPECT_EQ(WindowManager::GetWindow<WindowMainGameplay>(), &gameplay);
  // WindowHome is not registered, so the look-up by type returns the first window, B, as a plain
  // IWindow. No cast is made, hence no exception.
  EXPECT_EQ(WindowManager::GetWindow(typeid(WindowHome)), static_cast<IWindow*>(&first));
  // JournalWindow itself is not registered; the first window happens to be one.
  EXPECT_EQ(WindowManager::GetWindow<JournalWindow>(), &first);
  // The fallback again yields B, but the typed look-up must cast it to WindowHome, which it is
  // not. A caller thus gets an exception, not a window of the wrong class.
  EXPECT_THROW(WindowManager::GetWindow<WindowHome>(), InvalidWindowCast);
  // The cast fails before anything is opened, so the fallback window stays hidden as well.
  EXPECT_THROW(WindowManager::Open<WindowUnlockCutscene>(), InvalidWindowCast);
  EXPECT_EQ(StateOf(first), kHidden);
  EXPECT_EQ(StateOf(gameplay), kHidden);
}

TEST_F(WindowManagerTest, LookupByClassWithoutWindowsFails) {
  // No scene has been loaded yet. Look-up by class throws when there is no window to fall back on,
  // while the calls by name return null.
  EXPECT_THROW(WindowManager::GetWindow<WindowHome>(), std::out_of_range) << "no manager at all";
  EXPECT_EQ(WindowManager::Open("WindowHome"), nullptr);

  // Now there is a manager with an empty registry. Its initial window does not exist, which must
  // not make loading fail, and the look-ups give the same results as without a manager.
  LoadScene(SceneJson({ManagerJson("WindowHome")}));
  EXPECT_THROW(WindowManager::GetWindow(typeid(WindowHome)), std::out_of_range);
  EXPECT_EQ(WindowManager::GetWindow("WindowHome"), nullptr);
  EXPECT_EQ(WindowManager::Close("WindowHome"), nullptr);
  // Passes by returning normally: closing everything with nothing registered is allowed.
  WindowManager::CloseAllWindows();
}

TEST_F(WindowManagerTest, OpenAndCloseByNameTouchOnlyThatWindow) {
  LoadScene(SceneJson({WindowJson("Home", "WindowHome"), WindowJson("Cutscene", "WindowUnlockCutscene"),
                       ManagerJson()}));
  auto& home = Window<WindowHome>("Home");
  auto& cutscene = Window<WindowUnlockCutscene>("Cutscene");
  // An odd alpha, neither 0 nor 1, would reveal Open("WindowHome") if it hid or showed the other
  // window too.
  cutscene.canvasGroup->alpha = 0.4f;  // somebody else's business

  EXPECT_EQ(WindowManager::Open("WindowHome"), &home);
  EXPECT_EQ(StateOf(home), kShown);
  EXPECT_EQ(StateOf(cutscene), (GroupState{0.4f, false, false}));
  EXPECT_EQ(WindowManager::Close<WindowHome>(), &home);
  EXPECT_EQ(StateOf(home), kHidden);

  // Counted just before the unknown names are tried, since loading the scene may already have
  // logged lines.
  const size_t lines = log().Lines().size();
  EXPECT_EQ(WindowManager::Open("WindowShop"), nullptr);
  EXPECT_EQ(WindowManager::Close("WindowShop"), nullptr);
  EXPECT_EQ(log().Lines().size(), lines) << "an unknown name is not reported";
}

TEST_F(WindowManagerTest, CloseAllWindowsClosesHiddenOnesToo) {
  LoadScene(SceneJson({WindowJson("A", "JournalWindow"), WindowJson("B", "JournalWindowB"), ManagerJson()}));
  // Leaves one window open and one hidden, so the journal below covers both cases.
  WindowManager::Open("JournalWindowB");
  Journal().clear();

  WindowManager::CloseAllWindows();
  // A was hidden already and still goes through Close and Closed. The windows are closed one after
  // the other, in the order of registration.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Close", "A.Closed", "B.Close", "B.Closed"}));
  EXPECT_EQ(StateOf(Window<JournalWindowB>("B")), kHidden);
}

TEST_F(WindowManagerTest, ScriptingHookShowsAndHidesByName) {
  LoadScene(SceneJson({WindowJson("Home", "WindowHome"), ManagerJson()}));
  auto& home = Window<WindowHome>("Home");
  ASSERT_TRUE(script::WindowHooks::HasHandler());

  // The hook's result tells whether a window of that class name was found; "WindowShop" below
  // gives false.
  EXPECT_TRUE(script::WindowHooks::Show("WindowHome"));
  EXPECT_TRUE(home.IsOpen());
  EXPECT_TRUE(script::WindowHooks::Hide("WindowHome"));
  EXPECT_FALSE(home.IsOpen());
  EXPECT_FALSE(script::WindowHooks::Show("WindowShop"));

  Manager().SetEnabled(false);
  EXPECT_FALSE(script::WindowHooks::HasHandler());
  // Enabled again so that a handler is present when the manager is destroyed. Otherwise the last
  // check would only repeat the one for a disabled manager.
  Manager().SetEnabled(true);
  EXPECT_TRUE(script::WindowHooks::HasHandler());
  Destroy(&Manager().gameObject());
  engine().FlushDestroys();
  EXPECT_FALSE(script::WindowHooks::HasHandler()) << "a scene change takes the hook with the manager";
}

TEST_F(WindowManagerTest, WindowWithoutCanvasGroupIsReported) {
  // The window is also the initial one, so registration hides it and then opens it, both with no
  // canvas group.
  LoadScene(SceneJson({R"({"name": "Bare", "components": [{"type": "WindowHome"}]})", ManagerJson("WindowHome")}));
  auto& bare = Window<WindowHome>("Bare");
  EXPECT_TRUE(log().Contains("Window 'Bare' (WindowHome) has no canvas group assigned"));
  // The missing group is logged but does not keep the window out of the registry.
  EXPECT_EQ(WindowManager::GetWindow<WindowHome>(), &bare);
  // Although the manager was told to open it, a window without a group reports itself as not open.
  EXPECT_FALSE(bare.IsOpen());
  // Closing must also cope with the missing group; the test passes if this call returns.
  WindowManager::CloseAllWindows();
}

}  // namespace
}  // namespace cantoss::testing
