// Variables: values and their conversions, global variables declared by assets, local
// variables per object, references and properties read from scene data, and saved
// globals surviving a restart of the program.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/script/ActionList.h"
#include "platform/script/LocalVariables.h"
#include "platform/script/VariablesManager.h"
#include "platform/script/actions/ActionWait.h"
#include "platform/settings/Settings.h"
#include "support/EngineFixture.h"

// POSIX leaves this declaration to the program; RunChild uses it to pass the parent's environment
// on.
extern char** environ;

namespace cantoss::script {
namespace {

namespace fs = std::filesystem;

// An ofstream does not create folders, so the parents are made first. The stream is a temporary,
// so the text is written and the file closed when the function returns.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Each row converts one value into a type. Numbers and bools convert into each other, a null value
// becomes the type's zero or empty string, and text is not parsed, so "12" does not fit an Int. A
// float too large for an Int stops at the limit: 1e10 becomes 2147483647.
TEST(VariableValueTest, ConvertsTheWayAWriteIntoATypedVariableDoes) {
  struct Case {
    VariableValue value;
    VariableType into;
    bool fits;
    VariableValue expected;
  };
  const Case cases[] = {
      {2.5f, VariableType::Int, true, int32_t{2}},  // halves to even
      {3.5f, VariableType::Int, true, int32_t{4}},
      {-2.5f, VariableType::Int, true, int32_t{-2}},
      {int32_t{7}, VariableType::Float, true, 7.0f},
      {true, VariableType::Int, true, int32_t{1}},
      {0.0f, VariableType::Bool, true, false},
      {{}, VariableType::String, true, std::string()},
      {{}, VariableType::Int, true, int32_t{0}},
      {"12", VariableType::Int, false, {}},
      {Color::red(), VariableType::Bool, false, {}},
      {true, VariableType::String, false, {}},
      {1e10f, VariableType::Int, true, int32_t{2147483647}},
  };
  for (const Case& c : cases) {
    // The trace names the failing row, which the loop alone would not show.
    SCOPED_TRACE(c.value.ToString() + " into " + std::string(VariableTypeName(c.into)));
    VariableValue out;
    EXPECT_EQ(c.value.ConvertTo(c.into, out), c.fits);
    // For a refused conversion just the return value is checked; what out holds then is left open.
    if (c.fits) {
      EXPECT_EQ(out, c.expected);
    }
  }
}

TEST(VariableValueTest, TextFormsAndComparisons) {
  EXPECT_EQ(VariableValue(3.0f).ToString(), "3");
  EXPECT_EQ(VariableValue(0.1f).ToString(), "0.1");
  EXPECT_EQ(VariableValue(int32_t{-4}).ToString(), "-4");
  EXPECT_EQ(VariableValue(true).ToString(), "True");
  // A colour prints each channel with three decimals, unlike a plain float, which drops needless
  // zeros.
  EXPECT_EQ(VariableValue(Color(1, 0.5f, 0, 1)).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
  EXPECT_EQ(VariableValue().ToString(), "");
  EXPECT_EQ(VariableValue().AsFloat(), 0.0f);  // a missing value counts as 0

  EXPECT_TRUE(Compare(int32_t{3}, VariableComparison::Equal, 3.0f));
  // The null value counts as 0 here, and 0 is less than 1.
  EXPECT_TRUE(Compare({}, VariableComparison::Less, 1.0f));
  EXPECT_TRUE(Compare("a", VariableComparison::Equal, "a"));
  EXPECT_FALSE(Compare("a", VariableComparison::Less, "b"));  // text has no order here
  // Text and a number are simply unequal; neither is converted for the comparison.
  EXPECT_TRUE(Compare("a", VariableComparison::NotEqual, 1.0f));
}

class VariablesTest : public cantoss::testing::EngineTest {};

TEST_F(VariablesTest, GlobalsAreDeclaredByAssetsAndKeepTheirType) {
  const fs::path assets = fs::path(dataDir().path()) / "assets";
  // level and tint state their type; salary and title leave it to the value, so 10.5 makes a Float
  // and "hello" a String.
  WriteFile(assets / "script/globals.json", R"({"type": "GlobalVariables", "variables": [
    {"name": "level", "type": "Int", "value": 2},
    {"name": "salary", "value": 10.5},
    {"name": "tint", "type": "Color", "value": "#FF000080"},
    {"name": "title", "value": "hello"}]})");
  Application::SetAssetsPath(assets.string());

  EXPECT_EQ(VariablesManager::GetGlobalType("level"), VariableType::Int);
  EXPECT_EQ(VariablesManager::GetGlobal("salary").AsFloat(), 10.5f);
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502.
  EXPECT_EQ(VariablesManager::GetGlobal("tint").AsColor().a, 128.0f / 255.0f);
  // The variable stays an Int: 3.5 is halfway and rounds to the even neighbour, 4.
  EXPECT_TRUE(VariablesManager::SetGlobal("level", 3.5f));
  EXPECT_EQ(VariablesManager::GetGlobal("level"), VariableValue(int32_t{4}));

  // Cleared so that the messages checked below can only come from the refused writes.
  log().Clear();
  EXPECT_FALSE(VariablesManager::SetGlobal("title", 5.0f));
  EXPECT_EQ(VariablesManager::GetGlobal("title").AsString(), "hello");
  EXPECT_TRUE(log().Contains("Global variable 'title' holds String and cannot take Float"));
  EXPECT_FALSE(VariablesManager::SetGlobal("nobody", 1.0f));
  EXPECT_TRUE(log().Contains("Global variable 'nobody' is not declared"));
  EXPECT_FALSE(VariablesManager::ExistsGlobal("nobody"));
  // Reading an unknown name gives a null value, whereas writing one is refused and logged.
  EXPECT_TRUE(VariablesManager::GetGlobal("nobody").isNull());

  // They live through a scene load.
  LoadScene(R"({"objects": [{"name": "A"}]})");
  LoadScene(R"({"objects": [{"name": "B"}]})");
  EXPECT_EQ(VariablesManager::GetGlobal("level"), VariableValue(int32_t{4}));
}

// A look-up loads only the assets that declare the name; among them the first by path wins.
TEST_F(VariablesTest, ALookUpReadsOnlyTheAssetsThatDeclareTheName) {
  const fs::path assets = fs::path(dataDir().path()) / "assets";
  WriteFile(assets / "a/first.json", R"({"type": "GlobalVariables", "variables": [
    {"name": "x", "type": "Int", "value": 1}]})");
  WriteFile(assets / "b/second.json", R"({"type": "GlobalVariables", "variables": [
    {"name": "x", "type": "Float", "value": 2.5}, {"name": "z", "value": "zed"}]})");
  // The value does not match its type, so loading this asset logs an error. That makes the log a
  // witness of whether the file was read.
  WriteFile(assets / "c/broken.json", R"({"type": "GlobalVariables", "variables": [
    {"name": "bad", "type": "Int", "value": "one"}]})");
  // This asset has the word GlobalVariables in its text but is of another type and declares
  // nothing.
  WriteFile(assets / "d/other.json", R"({"type": "AudioClip", "file": "GlobalVariables.wav"})");
  Application::SetAssetsPath(assets.string());

  EXPECT_EQ(VariablesManager::GetGlobal("z").AsString(), "zed");
  // Both a/first.json and b/second.json declare x. The first path gives Int 1, and the Float 2.5
  // of the second is reported and ignored.
  EXPECT_EQ(VariablesManager::GetGlobal("x"), VariableValue(int32_t{1}));
  EXPECT_TRUE(log().Contains("Global variable 'x' is declared twice, as Int and as Float"));
  // Neither x nor z is declared in broken.json, so it must not have been loaded yet; asking for
  // bad on the next line is what loads it.
  EXPECT_FALSE(log().Contains("broken.json"));
  EXPECT_FALSE(VariablesManager::ExistsGlobal("bad"));
  EXPECT_TRUE(log().Contains("broken.json"));

  // A declaration in code comes after the assets'.
  log().Clear();
  // z is already a String from b/second.json, so this Int declaration is reported and changes
  // nothing.
  VariablesManager::DeclareGlobal({"z", VariableType::Int, VariableValue(int32_t{3}), false});
  EXPECT_EQ(VariablesManager::GetGlobalType("z"), VariableType::String);
  EXPECT_TRUE(log().Contains("declared twice"));
}

TEST_F(VariablesTest, AMalformedDeclarationFailsTheAssetNamingTheVariable) {
  const fs::path assets = fs::path(dataDir().path()) / "assets";
  WriteFile(assets / "bad.json", R"({"type": "GlobalVariables", "variables": [
    {"name": "ok", "value": 1}, {"name": "count", "type": "Int", "value": 1.5}]})");
  Application::SetAssetsPath(assets.string());
  std::string error;
  // A declaration is stricter than a write: 1.5 for an Int is an error here, while SetGlobal would
  // round it.
  EXPECT_EQ(Resources::LoadAsset("bad.json", nullptr, &error), nullptr);
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  // The index counts from 0, so [1] is the second variable, count; the sound one before it does
  // not save the asset.
  EXPECT_NE(error.find("variables: [1]"), std::string::npos) << error;
  EXPECT_NE(error.find("variable \"count\": value: expected a whole number"), std::string::npos) << error;
}

TEST_F(VariablesTest, LocalsBelongToTheirObjectAndReferencesReachThem) {
  // The actions build on each other: hits becomes 2, the child's ammo takes that 2 in place of 3,
  // and the wait then lasts ammo seconds.
  LoadScene(R"({"objects": [
    {"id": "enemy", "name": "Enemy", "components": [
      {"type": "LocalVariables", "variables": [{"name": "hits", "type": "Int", "value": 0}]}],
     "children": [{"name": "Weapon", "components": [
      {"type": "LocalVariables", "variables": [{"name": "ammo", "value": 3}]}]}]},
    {"name": "Other", "components": [
      {"type": "LocalVariables", "variables": [{"name": "hits", "type": "Int", "value": 9}]}]},
    {"name": "List", "components": [{"type": "ActionList", "actions": [
      {"type": "ActionSetVariable", "variable": {"local": "hits", "object": "@enemy"}, "value": 2},
      {"type": "ActionSetVariable", "variable": {"local": "ammo", "object": "@enemy", "inChildren": true},
       "source": {"local": "hits", "object": "@enemy"}},
      {"type": "ActionWait", "seconds": {"local": "ammo", "object": "@enemy", "inChildren": true}}]}]}]})");
  GameObject* enemy = engine().Find("Enemy");
  GameObject* list = engine().Find("List");
  list->GetComponent<ActionList>()->Execute();
  EXPECT_EQ(VariablesManager::GetLocal(enemy, "hits"), VariableValue(int32_t{2}));
  // Other has a variable of the same name; its 9 must survive the write to Enemy.
  EXPECT_EQ(VariablesManager::GetLocal(engine().Find("Other"), "hits"), VariableValue(int32_t{9}));
  EXPECT_TRUE(VariablesManager::GetLocal(enemy, "ammo").isNull());  // not without inChildren
  EXPECT_EQ(VariablesManager::GetLocal(enemy, "ammo", true), VariableValue(int32_t{2}));

  // The wait read 2 seconds from the child's variable.
  StepSeconds(1.9f);
  EXPECT_TRUE(list->GetComponent<ActionList>()->isRunning());
  // 1.9 and 0.2 seconds make 2.1, just past the wait of 2.
  StepSeconds(0.2f);
  EXPECT_FALSE(list->GetComponent<ActionList>()->isRunning());

  // An invoker's local, by default.
  VariableReference own = VariableReference::Local("hits");
  EXPECT_EQ(own.Get(enemy), VariableValue(int32_t{2}));
  EXPECT_EQ(own.GetDataType(enemy), VariableType::Int);
  EXPECT_EQ(own.ToString(enemy), "2");
  EXPECT_FALSE(own.Set(1.0f, list));  // the list has no such variable
}

TEST_F(VariablesTest, NumberBoolAndColourPropertiesReadConstantsOrVariables) {
  VariablesManager::DeclareGlobal({"speed", VariableType::Float, 4.0f, false});
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "ActionWait", "seconds": 0.5}, {"type": "ActionWait", "seconds": "speed"},
    {"type": "ActionWait", "seconds": {"global": "speed"}}]}]}]})");
  // The actions sit as components on the list's own object and come back in the order of the scene
  // text, so index 0 is the constant and 1 and 2 are the two ways to name the global.
  auto waits = engine().Find("List")->GetComponents<ActionWait>();
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0]->seconds.Get(nullptr), 0.5f);
  EXPECT_EQ(waits[1]->seconds.Get(nullptr), 4.0f);
  VariablesManager::SetGlobal("speed", 6.0f);
  EXPECT_EQ(waits[2]->seconds.Get(nullptr), 6.0f);  // read afresh each time
}

// --- a saved global across two runs of the program ---------------------------------

// The child's half: set up like a fresh program on the folder the parent names, then
// write or check the variables. Runs only when the parent re-executes this binary.
TEST(GlobalVariableRestart, ChildProcess) {
  // Both variables are set by RunChild; in an ordinary run of the whole binary they are missing
  // and the test skips itself.
  const char* phase = std::getenv("CANTOSS_SCRIPT_RESTART_PHASE");
  const char* folder = std::getenv("CANTOSS_SCRIPT_RESTART_DIR");
  if (phase == nullptr || folder == nullptr) GTEST_SKIP() << "runs only as the child of SavedGlobalsSurviveARestart";
  // The paths are set before the settings are opened, since OpenInDataFolder puts its file in the
  // persistent data folder.
  Application::SetPersistentDataPath(folder);
  Application::SetAssetsPath(std::string(folder) + "/assets");
  Application::SetHeadless(true);
  ASSERT_EQ(settings::Settings::OpenInDataFolder(), "");
  {
    // The inner scope destroys the engine before the assets are unloaded and the settings closed.
    Engine engine;
    if (std::string(phase) == "write") {
      // Still the authored 0, which shows that the folder is fresh and nothing was saved before.
      EXPECT_EQ(VariablesManager::GetGlobal("level"), VariableValue(int32_t{0}));
      EXPECT_TRUE(VariablesManager::SetGlobal("level", int32_t{7}));
      EXPECT_TRUE(VariablesManager::SetGlobal("pick", "gold"));
      EXPECT_TRUE(VariablesManager::SetGlobal("session", int32_t{5}));
    } else {
      // The assets file still says 0 and "none", so these values can only come from the settings
      // file.
      EXPECT_EQ(VariablesManager::GetGlobal("level"), VariableValue(int32_t{7}));
      EXPECT_EQ(VariablesManager::GetGlobal("pick"), VariableValue("gold"));
      EXPECT_EQ(VariablesManager::GetGlobal("session"), VariableValue(int32_t{1}));  // not saved: authored value
    }
  }
  // Cached assets must go before the process's own statics do.
  Resources::UnloadAll();
  settings::Settings::Close();
}

// Returns the child's exit status, or -1 when it could not be started, could not be waited for or
// was ended by a signal.
int RunChild(const std::string& phase, const std::string& folder) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // The first argument is the program itself; the filter keeps the child to the one test, so it
  // does not start children of its own.
  std::vector<std::string> args = {self, "--gtest_filter=GlobalVariableRestart.ChildProcess"};
  std::vector<std::string> env = {"CANTOSS_SCRIPT_RESTART_PHASE=" + phase, "CANTOSS_SCRIPT_RESTART_DIR=" + folder};
  // The two phase variables stand before the inherited ones, so a lookup that takes the first
  // match finds them even if the parent has variables of the same names.
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> argv, envp;
  // The pointers lead into the strings of args and env, which must be complete by now: another
  // push could move the strings and leave the pointers dangling.
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  // Both arrays must end with a null pointer, as posix_spawn gets no count.
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two children run one after the other on the same folder. The first changes level from 0 to 7,
// pick from none to gold and session from 1 to 5; the second must find 7, gold and the authored 1,
// because session is not marked save.
TEST(GlobalVariableRestart, SavedGlobalsSurviveARestart) {
  cantoss::testing::TempDir folder;
  WriteFile(fs::path(folder.path()) / "assets/globals.json", R"({"type": "GlobalVariables", "variables": [
    {"name": "level", "type": "Int", "value": 0, "save": true},
    {"name": "pick", "value": "none", "save": true},
    {"name": "session", "type": "Int", "value": 1}]})");
  // The exit status is 0 when the child's checks passed. Without a good first run the second has
  // nothing to find, hence the ASSERT.
  ASSERT_EQ(RunChild("write", folder.path()), 0);
  EXPECT_TRUE(fs::exists(fs::path(folder.path()) / "settings.db"));
  EXPECT_EQ(RunChild("read", folder.path()), 0);
}

}  // namespace
}  // namespace cantoss::script
