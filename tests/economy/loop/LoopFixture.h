/*
 * Prepares the script globals and static state that the game loop reads and writes, and resets
 * them around each test. A test sets the player's level, fills a MiniGamesData with short game
 * descriptions, calls the sequence and reads the results back from the same globals. The data
 * refers to those globals by name, so they must be declared before it is used, and a derived
 * fixture has to run this SetUp before its own work.
 */
#pragma once
// Scene tests of the game loop: a new player's level and the globals the sequence writes,
// and games made in code.
#include <string>
#include <vector>

#include "economy/loop/GameManager.h"
#include "economy/loop/MiniGamesData.h"
#include "economy/loop/SceneHelper.h"
#include "platform/script/VariablesManager.h"
#include "platform/ui/SpriteAtlas.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {

class LoopTest : public StoredSettingsTest {
 protected:
  // The names declared here are the ones Fill binds to, so the spelling has to agree in both
  // places.
  void SetUp() override {
    StoredSettingsTest::SetUp();
    using script::VariableDeclaration;
    using script::VariableType;
    using script::VariablesManager::DeclareGlobal;
    DeclareGlobal(VariableDeclaration{"CurrentLevel", VariableType::Float, 0.0f, false});
    DeclareGlobal(VariableDeclaration{"level", VariableType::Float, 0.0f, false});
    DeclareGlobal(VariableDeclaration{"MiniGamesDataVersion", VariableType::String, "1", false});
    DeclareGlobal(VariableDeclaration{"CurrentGameToUnlockName", VariableType::String, "", false});
    DeclareGlobal(VariableDeclaration{"CurrentGameToUnlockSprite", VariableType::Object, {}, false});
    DeclareGlobal(VariableDeclaration{"CurrentGameToUnlockPercent", VariableType::Float, 0.0f, false});
    DeclareGlobal(VariableDeclaration{"PreviousGameToUnlockPercent", VariableType::Float, 0.0f, false});
    DeclareGlobal(VariableDeclaration{"AllGamesUnlocked", VariableType::Bool, false, false});
    // Globals outlive an engine: each test starts from a new player's values.
    SetLevel(0);
    // A test may switch the version, and Fill makes a list for "1" only, so the value is put back
    // each time.
    script::VariablesManager::SetGlobal("MiniGamesDataVersion", "1");
    // The flags and the pending scene are static and would otherwise carry over from the test
    // before.
    GameManager::ResetFlags();
    SceneHelper::Reset();
  }
  void TearDown() override {
    SceneHelper::Reset();
    GameManager::ResetFlags();
    StoredSettingsTest::TearDown();
  }

  static void SetLevel(int level) { script::VariablesManager::SetGlobal("CurrentLevel", level); }
  static int Level() { return script::VariablesManager::GetGlobal("CurrentLevel").AsInt(); }

  // Gives an empty reference when the atlas does not load.
  static Ref<ui::Sprite> Picture(const char* name) {
    ui::SpriteAtlas* atlas = Resources::Load<ui::SpriteAtlas>(ui::SpriteAtlas::kDefaultPath);
    return Ref<ui::Sprite>(atlas != nullptr ? atlas->GetSprite(name) : nullptr);
  }

  // With picture set to false the game gets no sprite, which keeps it from being an unlock goal.
  struct Game {
    const char* scene;
    int unlockLevel;
    bool picture = true;
  };
  // One list of version "1", its games named after their scenes.
  static void Fill(MiniGamesData& data, const std::vector<Game>& games) {
    // The games are stored in the order given, not sorted, so a test can see what the sequence
    // itself does with their order.
    MiniGamesData::DataList list;
    list.version = "1";
    for (const Game& g : games) {
      MiniGamesData::Data d;
      d.name = std::string("Game ") + g.scene;
      d.sceneName = g.scene;
      d.unlockLevel = g.unlockLevel;
      if (g.picture) d.sprite = Picture("can");
      list.dataList.push_back(d);
    }
    data.dataMultipleList = {list};
    data.menuScene = "menu";
    // The version is held as a reference to the global, so changing the global later changes which
    // list is played without filling the data again.
    data.currentDataVersion = script::VariableReference::Global("MiniGamesDataVersion");
    data.coinsRewardSprite = Picture("coin");
    // The sequence writes its results through these references, which lets a test read them as
    // plain globals.
    data.currentGameToUnlockName = script::VariableReference::Global("CurrentGameToUnlockName");
    data.currentGameToUnlockSprite = script::VariableReference::Global("CurrentGameToUnlockSprite");
    data.currentGameToUnlockPercent = script::VariableReference::Global("CurrentGameToUnlockPercent");
    data.previousGameToUnlockPercent = script::VariableReference::Global("PreviousGameToUnlockPercent");
    data.allUnlocked = script::VariableReference::Global("AllGamesUnlocked");
  }
};

}  // namespace cantoss::testing
