// What settings point at: targets (player, invoker, main camera), localized strings, the
// window hook, and properties that read a variable nobody declared.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/script/ActionList.h"
#include "platform/script/Character.h"
#include "platform/script/HookCamera.h"
#include "platform/script/LocalizedString.h"
#include "platform/script/ScriptCodecs.h"
#include "platform/script/Targets.h"
#include "platform/script/WindowHooks.h"
#include "support/EngineFixture.h"

namespace cantoss::script {

// A component with the settings game components declare, read from scene data.
class SettingsHolder final : public Component {
 public:
  LocalizedString title;
  TargetGameObject who;
  TargetCharacter mover;
  // The default of 1 differs from the 0 that a missing variable reads as, so the tests can tell
  // the two apart.
  NumberProperty amount{1.0f};
  BoolProperty flag;
  ColorProperty tint;
};

// The quoted names are the keys in the scene texts below; a renamed key has to change in both
// places.
CANTOSS_TYPE(SettingsHolder) {
  t.Base<Component>();
  t.Field("title", &SettingsHolder::title);
  t.Field("who", &SettingsHolder::who);
  t.Field("mover", &SettingsHolder::mover);
  t.Field("amount", &SettingsHolder::amount);
  t.Field("flag", &SettingsHolder::flag);
  t.Field("tint", &SettingsHolder::tint);
}

namespace {

class ValueSourcesTest : public cantoss::testing::EngineTest {
 protected:
  // Neither result is checked for null, so the name must belong to a loaded object that carries a
  // SettingsHolder.
  SettingsHolder& Holder(const std::string& name) { return *engine().Find(name)->GetComponent<SettingsHolder>(); }
};

// The scene has two candidates for the player, a tagged object and an active Character marked
// isPlayer. The character wins until it is switched off.
TEST_F(ValueSourcesTest, TargetsResolveForTheInvoker) {
  LoadScene(R"({"objects": [
    {"name": "Tagged", "tag": "Player"},
    {"name": "Hero", "components": [{"type": "Character", "isPlayer": true}]},
    {"id": "cam", "name": "Camera", "tag": "MainCamera"},
    {"name": "Defaults", "components": [{"type": "SettingsHolder"}]},
    {"name": "Invoker", "components": [{"type": "SettingsHolder", "who": "Invoker", "mover": "Invoker"}]},
    {"name": "Named", "components": [{"type": "SettingsHolder", "who": "@cam", "mover": {"kind": "GameObject", "object": "@cam"}}]},
    {"name": "Camera2", "components": [{"type": "SettingsHolder", "who": "MainCamera"}]}]})");
  GameObject* hero = engine().Find("Hero");
  GameObject* camera = engine().Find("Camera");
  // This object serves both as the invoker passed to Get and as the player found by tag, which is
  // why the default target must return hero here and not someone.
  GameObject* someone = engine().Find("Tagged");

  EXPECT_EQ(Holder("Defaults").who.Get(someone), hero);  // the player by default
  // A character target gives the component, not the object that carries it.
  EXPECT_EQ(Holder("Defaults").mover.Get(nullptr), hero->GetComponent<Character>());
  EXPECT_EQ(Holder("Invoker").who.Get(someone), someone);
  EXPECT_EQ(Holder("Invoker").mover.Get(someone), nullptr);  // no Character there
  EXPECT_EQ(Holder("Named").who.Get(someone), camera);
  EXPECT_EQ(Holder("Camera2").who.Get(nullptr), camera);  // by tag, without a hook

  // A hook names the main camera; the player falls back to the tag without a character.
  GameObject& hooked = GameObject::Create("Hooked");
  // The tagged Camera is still active at this point, so the result below shows that a hook goes
  // before the tag.
  hooked.AddComponent<HookCamera>();
  EXPECT_EQ(Holder("Camera2").who.Get(nullptr), &hooked);
  hooked.SetActive(false);
  EXPECT_EQ(HookCamera::Instance(), nullptr);
  // With Hero inactive its Character no longer counts as the player, and the object tagged Player
  // takes over.
  hero->SetActive(false);
  EXPECT_EQ(Holder("Defaults").who.Get(nullptr), someone);
  // No frame is stepped before the next check, which passes the same raw pointer; the target must
  // notice the pending destruction by itself.
  Destroy(someone);
  EXPECT_EQ(Holder("Invoker").who.Get(someone), nullptr);  // being destroyed reads as gone
}

TEST_F(ValueSourcesTest, LocalizedStringsShowTheTagUntilASourceKnowsIt) {
  class Spanish final : public LocalizedTextSource {
   public:
    std::optional<std::string> LookupTag(std::string_view tag) const override {
      if (tag == "menu.play") return "Jugar";
      return std::nullopt;
    }
  } spanish;
  // A title can be written as a bare tag or as an object with a tag key; one holder uses each
  // form.
  LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "SettingsHolder", "title": "menu.play"}]},
                            {"name": "B", "components": [{"type": "SettingsHolder", "title": {"tag": "menu.quit"}}]}]})");
  EXPECT_EQ(Holder("A").title.Get(), "menu.play");
  // The scene is not loaded again, so A's changed text shows that Get asks the source at the time
  // of the call.
  LocalizedString::SetSource(&spanish);
  EXPECT_EQ(Holder("A").title.Get(), "Jugar");
  EXPECT_EQ(Holder("B").title.Get(), "menu.quit");
  // The source is a local of this test and was registered by address, so it is taken back before
  // it goes out of scope.
  LocalizedString::SetSource(nullptr);
}

TEST_F(ValueSourcesTest, PropertiesReadConstantsAndMissingVariablesAsZero) {
  // A literal of the property's own kind is a constant. For the number a bare string names a
  // variable, and an object with global or local says where to look.
  LoadScene(R"({"objects": [
    {"name": "Constants", "components": [{"type": "SettingsHolder", "amount": 2.5, "flag": true, "tint": "#00FF00"}]},
    {"name": "Variables", "components": [{"type": "SettingsHolder", "amount": "undeclared", "flag": {"global": "nope"},
                                          "tint": {"local": "none"}}]}]})");
  EXPECT_EQ(Holder("Constants").amount.Get(nullptr), 2.5f);
  EXPECT_TRUE(Holder("Constants").flag.Get(nullptr));
  EXPECT_EQ(Holder("Constants").tint.Get(nullptr), Color::green());
  // The field's own default is 1, so 0 shows that the scene's reference replaced it and that the
  // unknown variable read as zero.
  EXPECT_EQ(Holder("Variables").amount.Get(nullptr), 0.0f);
  EXPECT_FALSE(Holder("Variables").flag.Get(nullptr));
  // A local is looked up on the object passed in; this one has no LocalVariables component, so the
  // colour falls back to black.
  EXPECT_EQ(Holder("Variables").tint.Get(engine().Find("Variables")), Color::black());
}

TEST_F(ValueSourcesTest, WindowsAreShownThroughTheWindowManagersHook) {
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "ActionShowWindow", "windowName": "WinWindow"},
    {"type": "ActionShowWindow", "windowName": "Hud", "show": false}]}]}]})");
  ActionList& list = *engine().Find("List")->GetComponent<ActionList>();
  // The first run has no handler and must log that. It finishes within the call, so the same list
  // can run again below without a frame in between.
  list.Execute();
  EXPECT_TRUE(log().Contains("No window manager to show the window 'WinWindow'"));

  std::vector<std::string> asked;
  // The handler writes into asked by reference and is cleared right after the run, before asked
  // goes away.
  WindowHooks::SetHandler([&](std::string_view name, bool show) {
    asked.push_back(std::string(show ? "show " : "hide ") + std::string(name));
    return true;
  });
  list.Execute();
  WindowHooks::SetHandler({});
  // The first action leaves out show and must come through as a request to show; the order follows
  // the action list.
  EXPECT_EQ(asked, (std::vector<std::string>{"show WinWindow", "hide Hud"}));
}

}  // namespace
}  // namespace cantoss::script
