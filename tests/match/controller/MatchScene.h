#pragma once
// A small match scene for the controller and flow tests: a 2 x 7 m table along +z with the
// can's start point at the origin, three chained tapes (real templates) at z = 1.5, 3 and
// 4.5, a revive volume under everything, the launcher, both rewards tables, four virtual
// cameras, the two finger selectors, the prize manager, the unlock box, the gameplay
// window and its manager, and the controller (with a state machine when a graph is given).
//
// Throws are scripted: the launcher's power is 0, so a throw is "put the can down where it
// should end, then release it" (ThrowTo). The release path, the stop test, the slot
// volumes and the revive spot are all the real ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../SceneParts.h"
#include "match/can/Throwable.h"
#include "match/can/ThrowableReviveSpot.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/hud/GameplayHud.h"
#include "match/hud/WindowCanThrowGameplay.h"
#include "match/launcher/CanArrowThrower.h"
#include "match/levels/LevelsData.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/rewards/RewardsTable.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "match/unlock/UnlockBoxCutscene.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/touch/FingerSelector.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"
#include "ui/windows/WindowManager.h"

namespace cantoss::match_tests {

inline constexpr int kTapeCount = 3;
inline const Vector3 kCanStart{0.0f, 0.06f, 0.0f};
inline float TapeZ(int i) { return 1.5f + 1.5f * static_cast<float>(i); }
// Where a scripted throw ends: inside tape i's slot volume, on plain table before the
// first tape, or past the far end of the table (the can falls into the revive volume).
inline Vector3 InTape(int i) { return {0.5f, 0.06f, TapeZ(i)}; }
inline const Vector3 kOnPlainTable{0.5f, 0.06f, 0.6f};
inline const Vector3 kOffTheEnd{0.0f, 0.06f, 7.6f};

struct MatchOptions {
  bool rewardOnlySubscribeMode = false;
  bool allowEarlyExit = false;
  int maxThrowCount = 3;
  int prizeSlotCount = kTapeCount;
  bool unlocks = false;
  // The state graph to run ("" for none: the test calls the operations itself).
  std::string graph = {};
  // The scene wiring that ends a match: onGameplayComplete -> EvaluateGameOver.
  bool wireEvaluateGameOver = true;
  // More objects of the scene (JSON text each), after the rest.
  std::vector<std::string> extraObjects = {};
};

inline constexpr const char* kLevelsPath = "test/match_levels.json";

inline std::string MatchSceneJson(const MatchOptions& o) {
  using nlohmann::json;
  const json kController = {{"ref", "match"}, {"component", "CanThrowGameManager"}};
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 1.5, -2}},
                     {"components", {{{"type", "Camera"}}}}});
  objects.push_back({{"name", "Table"}, {"tag", "Table"}, {"position", {0, -0.05, 2.75}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {2, 0.1, 6.5}}}}}});
  objects.push_back({{"name", "Prize Box Floor"}, {"tag", "Table"}, {"position", {-2.5, -0.05, 1}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {1.5, 0.1, 1.5}}}}}});
  for (int i = 0; i < kTapeCount; ++i) {
    json tape = {{"id", "tape" + std::to_string(i + 1)},
                 {"name", "Tape " + std::to_string(i + 1)},
                 {"template", "templates/tape.json"},
                 {"position", {0, 0, TapeZ(i)}}};
    if (i + 1 < kTapeCount) tape["overrides"] = {{"TapeBump", {{"nextTapeBump", "@tape" + std::to_string(i + 2)}}}};
    objects.push_back(tape);
  }
  objects.push_back({{"id", "can"}, {"template", "templates/can.json"}, {"position", {kCanStart.x, kCanStart.y, kCanStart.z}}});
  objects.push_back(match_parts::ReviveVolume(3, kCanStart));
  objects.push_back(match_parts::FlatArrow(40));
  objects.push_back({{"id", "launcher"},
                     {"name", "Launcher"},
                     {"components",
                      {{{"type", "CanArrowThrower"},
                        {"arrowPanel", "@arrow"},
                        {"maxThrowForce", {{"useConstant", true}, {"constantValue", 0.0}}}}}}});
  objects.push_back({{"id", "arrowSelector"}, {"name", "Arrow Selector"}, {"components", {{{"type", "FingerSelector"}}}}});
  objects.push_back({{"id", "prizeSelector"}, {"name", "Prize Selector"}, {"components", {{{"type", "FingerSelector"}}}}});
  objects.push_back({{"id", "placement"}, {"name", "Placement Helpers"}});
  objects.push_back({{"id", "plane"}, {"name", "Over Table Plane"}, {"position", {0, 0.4, 2}}, {"components", {{{"type", "TouchPlane"}}}}});
  // The follow camera's resting placement is what the controller caches at first run.
  for (const char* cam : {"setupCam", "playerCam", "followCam", "enemyCam"}) {
    const bool follow = std::string(cam) == "followCam";
    objects.push_back({{"id", cam},
                       {"name", cam},
                       {"position", follow ? json{0.3, 1.1, -1.4} : json{0, 2, -3}},
                       {"rotation", follow ? json{25, 0, 0} : json{30, 0, 0}},
                       {"components", {{{"type", "VirtualCamera"}, {"body", 0}, {"aim", 0}}}}});
  }
  objects.push_back({{"name", "Scheduler"}, {"components", {{{"type", "RoutineLoader"}}}}});
  objects.push_back({{"id", "playerTable"}, {"name", "Player Rewards"}, {"template", "templates/rewards_table.json"}, {"position", {-1.5, 0, 6}}});
  objects.push_back({{"id", "enemyTable"}, {"name", "Enemy Rewards"}, {"template", "templates/rewards_table.json"}, {"position", {1.5, 0, 6}}});
  objects.push_back({{"name", "Prize Manager"},
                     {"position", {-2.5, 0.3, 1}},
                     {"components", {{{"type", "PrizeManager"}, {"rewardsDatabase", "data/rewards.json"}, {"spawnArea", {0.6, 0.1, 0.6}}}}}});
  objects.push_back({{"id", "box"}, {"template", "templates/unlock_box.json"}, {"position", {2.5, 0, 0}}});
  objects.push_back({{"name", "GameplayWindow"}, {"template", "templates/ui/window_can_throw_gameplay.json"}});
  objects.push_back({{"name", "Windows"}, {"components", {{{"type", "WindowManager"}, {"_initialWindow", "WindowCanThrowGameplay"}}}}});

  json controller = {{"type", "CanThrowGameManager"},
                     {"OverTablePlane", "@plane"},
                     {"tapes", {"@tape1", "@tape2", "@tape3"}},
                     {"thrower", "@launcher"},
                     {"reviveSpot", "@revive"},
                     {"playerRewardTable", "@playerTable"},
                     {"enemyRewardTable", "@enemyTable"},
                     {"rewardOnlySubscribeMode", o.rewardOnlySubscribeMode},
                     {"playerGameplayCamera", "@playerCam"},
                     {"canFollow", "@followCam"},
                     {"adversaryCamera", "@enemyCam"},
                     {"startingThrowable", "@can"},
                     {"setupCamera", "@setupCam"},
                     {"ArrowCanObjects", {"@arrow"}},
                     {"SelectArrowByFinger", "@arrowSelector"},
                     {"RewardPlacementObjects", {"@placement"}},
                     {"allowEarlyExit", o.allowEarlyExit},
                     {"selectPrizeByFinger", "@prizeSelector"},
                     {"playerTurnThrowEventName", "onPlayerThrow"},
                     {"enemyTurnThrowEventName", "onEnemyThrow"},
                     {"levelsData", kLevelsPath},
                     {"maxThrowCount", o.maxThrowCount}};
  if (o.wireEvaluateGameOver) controller["onGameplayComplete"] = {{{"target", kController}, {"method", "EvaluateGameOver"}}};
  json components = {controller};
  if (!o.graph.empty()) components.push_back({{"type", "StateMachine"}, {"graph", o.graph}});
  objects.push_back({{"id", "match"}, {"name", "Match"}, {"components", components}});
  for (const std::string& extra : o.extraObjects) objects.push_back(json::parse(extra));
  return json{{"objects", objects}}.dump();
}

class MatchSceneTest : public testing::EngineTest {
 public:
  // Builds the level table and the scene; the controller has run its first frame after it.
  void LoadMatch(const MatchOptions& options = {}) {
    auto levels = std::make_unique<LevelsData>();
    LevelsData::Data level;
    level.PrizeTypes = {"duck", "ball", "gem", "teddy"};
    level.PrizeSlotCount = options.prizeSlotCount;
    level.NextLevelShouldUnlock = options.unlocks;
    level.PrizeToUnlock.templateName = "templates/prizes/trophy.json";
    level.LocalPositionBoxAdjusted = {0.0f, 0.02f, 0.0f};
    level.BoxAdjustedLocalScale = {0.5f, 0.5f, 0.5f};
    levels->levels.push_back(level);
    Resources::AddAsset(kLevelsPath, std::move(levels));

    LoadScene(MatchSceneJson(options));
    game = CanThrowGameManager::Instance();
    ASSERT_NE(game, nullptr);
    for (TapeBump* t : engine().FindObjectsOfType<TapeBump>()) {
      tapes[t->gameObject().name().back() - '1'] = t;
    }
    can = engine().FindObjectOfType<Throwable>();
    thrower = engine().FindObjectOfType<CanArrowThrower>();
    spot = engine().FindObjectOfType<ThrowableReviveSpot>();
    machine = engine().FindObjectOfType<fsm::StateMachine>();
    playerTable = game->playerRewardTable.get();
    enemyTable = game->enemyRewardTable.get();
    ASSERT_TRUE(tapes[0] && tapes[1] && tapes[2] && can && thrower && spot && playerTable && enemyTable);
    engine().Step();  // first run
    window = game->gameplayWindow();
    ASSERT_NE(window, nullptr);
  }

  // The prize of that catalogue entry, put into tape i's slot (as a drop during setup does).
  Prize& Place(int tape, const char* id) {
    Prize* prize = Resources::Load<RewardsDatabase>("data/rewards.json")->SpawnPrize(id, {0, 0.3f, TapeZ(tape)});
    EXPECT_NE(prize, nullptr);
    tapes[tape]->PrizeSlot->ProvidePrize(prize);
    return *prize;
  }

  // A throw by whoever's turn it is, ending at `at`: the can is put down there and released
  // with no force (the launcher must hold it, as after every reset).
  void ThrowTo(Vector3 at) {
    ASSERT_TRUE(thrower->IsProvided()) << "the launcher does not hold the can";
    can->transform().SetPositionAndRotation(at, Quaternion::identity());
    thrower->ThrowInRandomArcDirection();
  }

  // Steps until the can has been reset and the turn is over (false after 10 s).
  bool WaitForReset() {
    return engine().StepUntil([this] { return game->ShouldTransitionToNextTurn(); }, 600);
  }

  static std::string Money(const GameplayHud* hud) { return hud->moneyText->text; }

  // Public: the case tables of the tests reach them.
  CanThrowGameManager* game = nullptr;
  TapeBump* tapes[kTapeCount] = {};
  Throwable* can = nullptr;
  CanArrowThrower* thrower = nullptr;
  ThrowableReviveSpot* spot = nullptr;
  fsm::StateMachine* machine = nullptr;
  RewardsTable* playerTable = nullptr;
  RewardsTable* enemyTable = nullptr;
  WindowCanThrowGameplay* window = nullptr;
};

}  // namespace cantoss::match_tests
