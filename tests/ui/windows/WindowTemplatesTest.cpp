// The window templates under assets/templates/ui as a scene uses them: instanced, found by
// the manager, and their buttons running what the instancing scene puts in the root's
// ActionList.
#include <gtest/gtest.h>

#include "WindowTestKit.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"
#include "ui/windows/WindowHome.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowUnlockCutscene.h"

namespace cantoss::testing {
namespace {

class WindowTemplatesTest : public EngineTest {};

TEST_F(WindowTemplatesTest, HomeAndCutsceneButtonsRunTheSceneActions) {
  // Each override fills its template root's ActionList: Home's action shows WindowUnlockCutscene,
  // while the cutscene's own action has show set to false and hides it again. WindowHome is named
  // as the initial window, so it is expected to be open before any press.
  LoadScene(SceneJson({
      R"({"name": "Home", "template": "templates/ui/window_home.json", "overrides": {"ActionList": {"actions": [
           {"type": "ActionShowWindow", "windowName": "WindowUnlockCutscene"}]}}})",
      R"({"name": "Cutscene", "template": "templates/ui/window_unlock_cutscene.json", "overrides": {"ActionList":
           {"actions": [{"type": "ActionShowWindow", "windowName": "WindowUnlockCutscene", "show": false}]}}})",
      ManagerJson("WindowHome")}));
  auto* home = WindowManager::GetWindow<WindowHome>();
  auto* cutscene = WindowManager::GetWindow<WindowUnlockCutscene>();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(cutscene, nullptr);
  EXPECT_TRUE(home->IsOpen());
  EXPECT_FALSE(cutscene->IsOpen());

  // The button names come from the templates, not from the scene text above. A failed ASSERT_NE
  // returns from this lambda only, which must therefore return void, and the test body carries on.
  auto press = [&](const char* name) {
    GameObject* button = engine().Find(name);
    ASSERT_NE(button, nullptr) << name;
    button->GetComponent<ui::Button>()->Press();
    // One engine step runs after the press, before the expectations look at the windows.
    engine().Step();
  };
  press("PlayButton");
  EXPECT_TRUE(cutscene->IsOpen());
  EXPECT_TRUE(home->IsOpen()) << "opening one window leaves the others";
  press("ContinueButton");
  EXPECT_FALSE(cutscene->IsOpen());
}

}  // namespace
}  // namespace cantoss::testing
