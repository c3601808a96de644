// The shipped match with one value damaged at a time: data that can never finish a match
// is refused when the match scene loads, with the file and the field in the error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first object (depth first) of a scene or template whose "name" is name.
json* FindObject(json& node, const std::string& name) {
  // The is_object test must come first, because value() throws on any other JSON type. The pointer
  // leads into the document itself, so edits through it change what is written back.
  if (node.is_object() && node.value("name", "") == name) return &node;
  for (const char* list : {"objects", "children"}) {
    if (!node.is_object() || !node.contains(list)) continue;
    for (json& child : node[list]) {
      if (json* found = FindObject(child, name)) return found;
    }
  }
  // Null means no such name. The helpers in the test dereference the result directly, so the names
  // they ask for must exist in the scene.
  return nullptr;
}

// Returns a reference into object, so that assigning to a field of the component alters the
// document.
json& Component(json& object, const std::string& type) {
  for (json& c : object["components"]) {
    if (c["type"] == type) return c;
  }
  ADD_FAILURE() << "no " << type;
  // ADD_FAILURE records the failure without leaving the function, which still has to return a
  // reference. A static outlives the call, and the damage then lands in it rather than in the
  // document.
  static json none;
  return none;
}

// One way to break the shipped data: apply edits the parsed file in place, and the load that
// follows must report error somewhere in its message.
struct Damage {
  const char* what;
  const char* file;  // under assets/
  std::function<void(json&)> apply;
  const char* error;  // expected in the load error
};

// Works on a private copy of all assets, so the damage never touches the source tree. The copy is
// made once per test, and LoadDamaged puts each file back after use, which lets many cases share
// it.
class MatchDataTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // The base class goes first: dataDir() is used right after it, and the assets path set below
    // must be the last one set.
    EngineTest::SetUp();
    assets = fs::path(dataDir().path()) / "assets";
    fs::copy(testing::AssetsPath(), assets, fs::copy_options::recursive);
    Application::SetAssetsPath(assets.string());
  }

  // Damages one file, loads the match scene and returns the load error, empty on success. The
  // original text is kept as read and written back byte for byte, so the next case starts with
  // exactly one fault of its own.
  std::string LoadDamaged(const Damage& d) {
    const fs::path file = assets / d.file;
    std::ifstream in(file);
    std::stringstream original;
    original << in.rdbuf();
    json doc = json::parse(original.str());
    d.apply(doc);
    // The temporary stream closes at the end of the statement, so the damaged text is on disk
    // before the load reads it.
    std::ofstream(file) << doc.dump(1);
    // Assets still held from the previous case would hide the damage in the file.
    Resources::UnloadAll();
    std::string error = engine().LoadSceneNow("match");
    std::ofstream(file) << original.str();
    return error;
  }

  fs::path assets;
};

// The json parameter lets callers pass numbers, strings, booleans or arrays alike. Indexing a
// mutable json object creates a missing key, so a case can also add a field the file leaves out.
void Set(json& j, const json& value) { j = value; }

TEST_F(MatchDataTest, DataThatCannotFinishAMatchIsRefusedAtLoad) {
  // The explicit json& return type matters in these three helpers: without it the lambda would
  // return a copy, the edit would go to a temporary, and the document would stay undamaged.
  const auto level = [](int i) { return [i](json& d) -> json& { return d["levels"][i]; }; };
  const auto gm = [](json& d) -> json& { return Component(*FindObject(d, "Game Manager"), "CanThrowGameManager"); };
  const auto launcher = [](json& d) -> json& { return Component(*FindObject(d, "Launcher"), "CanArrowThrower"); };
  // Numbers are refused in two stages. 1e308 exceeds the largest float, about 3.4e38, and is out
  // of range as a number, while 1e30 fits a float and is stopped by the field's own limit of 3600.
  // Faults inside a template are reported along the path that led to it, so a bad mass in
  // teddy.json appears under data/rewards.json.
  const Damage cases[] = {
      {"more slots than prizes", "data/levels.json", [&](json& d) { Set(level(0)(d)["PrizeSlotCount"], 4); },
       "data/levels.json: levels: [0]: PrizeSlotCount: 4 slots to fill, but the level spawns only 3 prizes"},
      {"more slots than tapes", "data/levels.json", [&](json& d) { Set(level(8)(d)["PrizeSlotCount"], 7); },
       "data/levels.json: levels: [8]: PrizeSlotCount: 7 slots to fill, but the scene has 6 tapes"},
      {"no slot", "data/levels.json", [&](json& d) { Set(level(0)(d)["PrizeSlotCount"], 0); },
       "data/levels.json: levels: [0]: PrizeSlotCount: must be at least 1, got 0"},
      {"slots not a number", "data/levels.json", [&](json& d) { Set(level(0)(d)["PrizeSlotCount"], "two"); },
       "data/levels.json: levels: [0]: PrizeSlotCount: expected a whole number, got \"two\""},
      {"empty prize list", "data/levels.json", [&](json& d) { Set(level(1)(d)["PrizeTypes"], json::array()); },
       "data/levels.json: levels: [1]: PrizeTypes: a level needs at least one prize"},
      {"no levels", "data/levels.json", [&](json& d) { Set(d["levels"], json::array()); },
       "data/levels.json: levels: the table needs at least one level"},
      {"negative spawn count", "data/levels.json", [&](json& d) { Set(level(0)(d)["ItemSpawnCount"], -1); },
       "data/levels.json: levels: [0]: ItemSpawnCount: must be from 1 to 1000, got -1"},
      {"huge spawn count", "data/levels.json",
       [&](json& d) {
         Set(level(0)(d)["ItemSpawnCount"], 100000);
         Set(level(0)(d)["AllowDuplicates"], true);
       },
       "data/levels.json: levels: [0]: ItemSpawnCount: must be from 1 to 1000, got 100000"},
      {"too many prizes in all", "data/levels.json",
       [&](json& d) {
         // 500 is a valid count by itself. The limit is broken by the total: level 0 has three
         // prizes, and 3 * 500 = 1500 is over 1000.
         Set(level(0)(d)["ItemSpawnCount"], 500);
         Set(level(0)(d)["AllowDuplicates"], true);
       },
       "data/levels.json: levels: [0]: ItemSpawnCount: the level would spawn 1500 prizes, more than 1000"},
      {"unknown prize id", "data/levels.json", [&](json& d) { Set(level(0)(d)["PrizeTypes"][1], "dukc"); },
       "data/levels.json: levels: [0]: PrizeTypes: [1]: no prize \"dukc\" in data/rewards.json"},
      {"missing unlock template", "data/levels.json",
       [&](json& d) { Set(level(2)(d)["PrizeToUnlock"]["templateName"], "templates/prizes/nope.json"); },
       "data/levels.json: levels: [2]: PrizeToUnlock: Template templates/prizes/nope.json: cannot read"},
      {"unlock without a template", "data/levels.json", [&](json& d) { level(2)(d).erase("PrizeToUnlock"); },
       "data/levels.json: levels: [2]: PrizeToUnlock: names no template"},
      {"negative prize value", "data/rewards.json", [&](json& d) { Set(d["rewards"][1]["ItemValue"], -5); },
       "data/rewards.json: rewards: [1]: ItemValue: must be at least 0, got -5"},
      {"prize value beyond int32", "data/rewards.json", [&](json& d) { Set(d["rewards"][1]["ItemValue"], 3000000000); },
       "data/rewards.json: rewards: [1]: ItemValue: number out of range: 3000000000"},
      {"table worth more than int32", "data/rewards.json",
       [&](json& d) {
         // Each value fits int32, so the rewards file has no error of its own. Together they make
         // 2200000000, above 2147483647, and the error names the level whose prizes add up to it.
         Set(d["rewards"][0]["ItemValue"], 2000000000);
         Set(d["rewards"][1]["ItemValue"], 200000000);
       },
       "data/levels.json: levels: [0]: PrizeTypes: the prizes of this level are worth more than 2147483647 in all"},
      {"no prize kinds", "data/rewards.json", [&](json& d) { Set(d["rewards"], json::array()); },
       "data/rewards.json: rewards: the database needs at least one prize kind"},
      {"missing prize template", "data/rewards.json",
       [&](json& d) { Set(d["rewards"][3]["RewardTemplate"]["templateName"], "templates/prizes/nope.json"); },
       "data/rewards.json: rewards: [3]: RewardTemplate: Template templates/prizes/nope.json: cannot read"},
      {"a template that is no prize", "data/rewards.json",
       [&](json& d) { Set(d["rewards"][3]["RewardTemplate"]["templateName"], "templates/can.json"); },
       "data/rewards.json: rewards: [3]: RewardTemplate: templates/can.json has no Prize on its root object"},
      {"prize mass 0", "templates/prizes/teddy.json",
       [&](json& d) { Set(Component(d, "Rigidbody")["mass"], 0); },
       "data/rewards.json: rewards: [3]: RewardTemplate: templates/prizes/teddy.json: \"Teddy Bear\" > Rigidbody: mass: must be "
       "from 0.0001 to 10000, got 0"},
      {"can mass below 0", "templates/can.json", [&](json& d) { Set(Component(d, "Rigidbody")["mass"], -0.3); },
       "> overrides > Rigidbody: mass: must be from 0.0001 to 10000, got -0.3"},
      {"can radius 0", "templates/can.json", [&](json& d) { Set(Component(d, "CylinderCollider")["radius"], 0); },
       "templates/can.json: \"Can\" > CylinderCollider: radius: must be from 0.0001 to 100, got 0"},
      {"negative friction", "templates/can.json",
       [&](json& d) { Set(Component(d, "CylinderCollider")["friction"], -0.1); },
       "templates/can.json: \"Can\" > CylinderCollider: friction: must be from 0 to 100, got -0.1"},
      {"stop speed 0", "templates/can.json",
       [&](json& d) { Set(Component(d, "Throwable")["minimumSpeedMagnitude"]["constantValue"], 0); },
       "> overrides > Throwable: minimumSpeedMagnitude: must be from 0.0001 to 1000, got 0"},
      {"stop speed below 0", "templates/can.json",
       [&](json& d) { Set(Component(d, "Throwable")["minimumSpeedMagnitude"]["constantValue"], -1); },
       "Throwable: minimumSpeedMagnitude: must be from 0.0001 to 1000, got -1"},
      {"throw force 1e30", "scenes/match.json", [&](json& d) { Set(launcher(d)["maxThrowForce"]["constantValue"], 1e30); },
       "scenes/match.json: objects[12] > \"Launcher\" > CanArrowThrower: maxThrowForce: must be from 0 to 1000, got 1e+30"},
      {"power scale 0", "scenes/match.json", [&](json& d) { Set(launcher(d)["distancePowerScaler"], 0); },
       "CanArrowThrower: distancePowerScaler: must be from 0.0001 to 10000, got 0"},
      {"enemy delay 1e308", "scenes/match.json", [&](json& d) { Set(gm(d)["timeUntilEnemyThrow"], 1e308); },
       "CanThrowGameManager > timeUntilEnemyThrow: number out of range: 1e+308"},
      {"enemy delay 1e30", "scenes/match.json", [&](json& d) { Set(gm(d)["timeUntilEnemyThrow"], 1e30); },
       "CanThrowGameManager: timeUntilEnemyThrow: must be from 0 to 3600, got 1e+30"},
      {"no throws", "scenes/match.json", [&](json& d) { Set(gm(d)["maxThrowCount"], 0); },
       "CanThrowGameManager: maxThrowCount: must be from 1 to 1000, got 0"},
      {"negative throws", "scenes/match.json", [&](json& d) { Set(gm(d)["maxThrowCount"], -3); },
       "CanThrowGameManager: maxThrowCount: must be from 1 to 1000, got -3"},
      {"no tapes", "scenes/match.json", [&](json& d) { Set(gm(d)["tapes"], json::array()); },
       "\"Prize Manager\" > PrizeManager: the match's CanThrowGameManager has no tapes: a match needs at least one"},
  };
  for (const Damage& d : cases) {
    const std::string error = LoadDamaged(d);
    // A substring is enough because the message may begin with the path through other files. No
    // expected text is empty, so damage that loads without an error fails here too, and the
    // remaining cases still run.
    EXPECT_THAT(error, ::testing::HasSubstr(d.error)) << d.what;
  }
  // And the shipped data, restored, loads.
  Resources::UnloadAll();
  EXPECT_EQ(engine().LoadSceneNow("match"), "");
}

}  // namespace
}  // namespace cantoss
