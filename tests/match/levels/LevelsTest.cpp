// The level table over the "level" and "CurrentLevel" global variables.
#include <gtest/gtest.h>

#include "match/levels/LevelsData.h"
#include "match/levels/LevelsManager.h"
#include "platform/engine/Random.h"
#include "platform/script/VariablesManager.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

using script::VariableDeclaration;
using script::VariableType;
using script::VariablesManager::DeclareGlobal;
using script::VariablesManager::SetGlobal;

class LevelsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeclareGlobal(VariableDeclaration{"level", VariableType::Float, 0.0f, false});
    DeclareGlobal(VariableDeclaration{"CurrentLevel", VariableType::Float, 0.0f, false});
    for (int i = 0; i < 5; ++i) {
      LevelsData::Data d;
      d.PrizeSlotCount = i + 1;
      d.NextLevelShouldUnlock = true;
      table.levels.push_back(d);
    }
  }
  LevelsData table;
};

TEST_F(LevelsTest, LevelChoosesItsRecordAndBeyondTheLastOneNothingUnlocks) {
  struct Case {
    float level;
    int expectedSlots;  // 0: any record, drawn at random
    bool unlock;
  };
  const Case cases[] = {{0, 1, true}, {2.9f, 3, true}, {4, 5, true}, {5, 0, false}, {40, 0, false}};
  for (const auto& c : cases) {
    SetGlobal("level", c.level);
    const auto& record = table.GetCurrentLevelData();
    if (c.expectedSlots != 0) {
      EXPECT_EQ(record.PrizeSlotCount, c.expectedSlots) << c.level;
    } else {
      EXPECT_GE(record.PrizeSlotCount, 1);
      EXPECT_TRUE(table.SurpassedMaxLevel());
    }
    EXPECT_EQ(table.HasUnlockAvailable(record), c.unlock) << c.level;
  }
}

TEST_F(LevelsTest, BeyondTheLastLevelTheRecordIsDrawnUniformly) {
  SetGlobal("level", 9.0f);
  int seen[6] = {};
  for (int i = 0; i < 500; ++i) ++seen[table.GetCurrentLevelData().PrizeSlotCount];
  for (int slots = 1; slots <= 5; ++slots) EXPECT_GT(seen[slots], 50) << slots;
}

TEST_F(LevelsTest, ConditionIsNotMaxLevelHoldsUntilTheCount) {
  auto& go = GameObject::Create("cond");
  auto& cond = go.AddComponent<ConditionIsNotMaxLevel>();
  cond.levelsData = Ref<LevelsData>(&table);
  for (int level = 0; level <= 6; ++level) {
    SetGlobal("level", static_cast<float>(level));
    EXPECT_EQ(cond.Check(nullptr), level < 5) << level;
  }
}

TEST_F(LevelsTest, CurrentLevelRoundsHalvesToEvenAndIncreaseRaisesAfterStoring) {
  SetGlobal("CurrentLevel", 2.5f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 2);
  SetGlobal("CurrentLevel", 3.5f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 4);
  SetGlobal("CurrentLevel", 2.6f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 3);

  auto& manager = GameObject::Create("levels").AddComponent<LevelsManager>();
  int seenInHandler = -1;
  manager.onLevelChanged.AddListener([&] { seenInHandler = LevelsManager::CurrentLevel(); });
  manager.IncreaseLevel();
  EXPECT_EQ(seenInHandler, 4);
  EXPECT_EQ(LevelsManager::Instance(), &manager);
}

TEST_F(LevelsTest, ALevelTableLoadsFromData) {
  ASSERT_EQ(engine().LoadSceneFromJson(R"({"objects": []})", "empty"), "");
  std::string error;
  auto* data = Resources::Load<LevelsData>("data/levels.json", &error);
  if (data == nullptr) GTEST_SKIP() << "no authored level table yet: " << error;
  EXPECT_GE(data->LevelsCount(), 8);
  for (const auto& level : data->levels) {
    EXPECT_GE(level.PrizeSlotCount, 1);
    EXPECT_GE(static_cast<int>(level.PrizeTypes.size()) * (level.AllowDuplicates ? level.ItemSpawnCount : 1),
              level.PrizeSlotCount);
  }
}

}  // namespace
}  // namespace cantoss
