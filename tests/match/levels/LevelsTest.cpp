// The level table over the "level" and "CurrentLevel" global variables.
#include <gtest/gtest.h>

#include <limits>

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

// Checks how the "level" and "CurrentLevel" globals become level numbers, table records and change
// events. Every test starts with both globals at 0 and a table of five records whose
// PrizeSlotCount runs from 1 to 5, so the slot count of a returned record tells which index was
// chosen. A test writes a global with SetGlobal and reads it back through LevelsData, which
// truncates "level", or through LevelsManager, which rounds "CurrentLevel". The last test leaves
// this small table aside and checks the authored one loaded from data.
class LevelsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeclareGlobal(VariableDeclaration{"level", VariableType::Float, 0.0f, false});
    DeclareGlobal(VariableDeclaration{"CurrentLevel", VariableType::Float, 0.0f, false});
    for (int i = 0; i < 5; ++i) {
      LevelsData::Data d;
      d.PrizeSlotCount = i + 1;
      // Set in all five records, so when HasUnlockAvailable answers false in a test, the cause is
      // the level lying beyond the table and not the record's own flag.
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
  // The slot count is the index plus one: 2.9 truncates to index 2 and gives 3 slots, where
  // rounding would give 4. Level 4 is the last index and 5 the first one beyond it.
  const Case cases[] = {{0, 1, true}, {2.9f, 3, true}, {4, 5, true}, {5, 0, false}, {40, 0, false}};
  for (const auto& c : cases) {
    SetGlobal("level", c.level);
    const auto& record = table.GetCurrentLevelData();
    if (c.expectedSlots != 0) {
      EXPECT_EQ(record.PrizeSlotCount, c.expectedSlots) << c.level;
    } else {
      // A drawn record cannot be predicted, so only the lower bound shared by all five is checked,
      // together with the table's own report that the level is past its end.
      EXPECT_GE(record.PrizeSlotCount, 1);
      EXPECT_TRUE(table.SurpassedMaxLevel());
    }
    EXPECT_EQ(table.HasUnlockAvailable(record), c.unlock) << c.level;
  }
}

TEST_F(LevelsTest, BeyondTheLastLevelTheRecordIsDrawnUniformly) {
  SetGlobal("level", 9.0f);
  // Indexed directly by slot count, 1 to 5, which is why there are six counters and the first
  // stays at 0.
  int seen[6] = {};
  for (int i = 0; i < 500; ++i) ++seen[table.GetCurrentLevelData().PrizeSlotCount];
  // A uniform draw gives each record about 100 of the 500, with a standard deviation near 9, so a
  // floor of 50 practically never fails by chance yet catches a record that is rarely drawn.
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
  // 2.5 must read as 2, which rules out rounding halves up, and 3.5 as 4, which rules out
  // truncation.
  SetGlobal("CurrentLevel", 2.5f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 2);
  SetGlobal("CurrentLevel", 3.5f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 4);
  SetGlobal("CurrentLevel", 2.6f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 3);

  auto& manager = GameObject::Create("levels").AddComponent<LevelsManager>();
  int seenInHandler = -1;
  // The handler reads the global itself instead of taking an argument, so it sees 4 only if the
  // new level was stored before the event was raised. The stored 2.6 reads as 3 beforehand.
  manager.onLevelChanged.AddListener([&] { seenInHandler = LevelsManager::CurrentLevel(); });
  manager.IncreaseLevel();
  EXPECT_EQ(seenInHandler, 4);
  EXPECT_EQ(LevelsManager::Instance(), &manager);
}

// A stored level that is no level number (a damaged or hand-edited settings file) must not
// stop every start: it reads as 0, once logged, and never indexes outside the table.
TEST_F(LevelsTest, AStoredLevelThatIsNoLevelNumberReadsAsZero) {
  using script::VariableValue;
  struct Case {
    const char* what;
    VariableValue stored;
    int32_t truncated;  // as LevelsData reads "level"
    int32_t rounded;    // as LevelsManager reads "CurrentLevel"
    bool logged;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Both reads are checked for each value: 3.5 gives 3 truncated and 4 rounded. -0.4 becomes 0
  // either way, so it counts as a valid level and is not logged, while 3e9 exceeds 2147483647 and
  // is rejected instead of being clamped.
  const Case cases[] = {
      {"text", VariableValue("four"), 0, 0, true},
      {"colour", VariableValue(Color{1, 0, 0, 1}), 0, 0, true},
      {"not a number", VariableValue(std::numeric_limits<float>::quiet_NaN()), 0, 0, true},
      {"infinite", VariableValue(inf), 0, 0, true},
      {"minus infinite", VariableValue(-inf), 0, 0, true},
      {"negative float", VariableValue(-3.0f), 0, 0, true},
      {"negative whole", VariableValue(int32_t{-1}), 0, 0, true},
      {"beyond int32", VariableValue(3e9f), 0, 0, true},
      {"far beyond", VariableValue(1e30f), 0, 0, true},
      {"empty", VariableValue(), 0, 0, false},
      {"just below 0", VariableValue(-0.4f), 0, 0, false},
      {"largest int32", VariableValue(std::numeric_limits<int32_t>::max()), 2147483647, 2147483647, false},
      {"a fraction", VariableValue(3.5f), 3, 4, false},
      {"a bool", VariableValue(true), 0, 0, true},
  };
  for (const Case& c : cases) {
    // Without this, a message left by the previous case would satisfy the check of the next one.
    log().Clear();
    EXPECT_EQ(LevelNumberFromStored("a", c.stored, false), c.truncated) << c.what;
    EXPECT_EQ(LevelNumberFromStored("b", c.stored, true), c.rounded) << c.what;
    EXPECT_EQ(log().Contains("The stored \"a\""), c.logged) << c.what;
  }

  // Through the globals, as a start after a damaged save meets them.
  for (float stored : {std::numeric_limits<float>::quiet_NaN(), -inf, -5.0f, 3e9f}) {
    log().Clear();
    SetGlobal("level", stored);
    SetGlobal("CurrentLevel", stored);
    EXPECT_EQ(table.CurrentLevel(), 0) << stored;
    EXPECT_EQ(LevelsManager::CurrentLevel(), 0) << stored;
    // Comparing addresses proves that the first record itself is returned. Had 3e9 been taken as a
    // level beyond the table, a random record would come back instead.
    EXPECT_EQ(&table.GetCurrentLevelData(), &table.levels[0]) << stored;
    EXPECT_TRUE(log().Contains("The stored \"level\"")) << stored;
    EXPECT_TRUE(log().Contains("The stored \"CurrentLevel\"")) << stored;
  }
  // Read every frame, said once.
  SetGlobal("level", -7.0f);
  log().Clear();
  for (int i = 0; i < 3; ++i) table.CurrentLevel();
  int said = 0;
  // The comparison adds 1 for each line that holds the message, so three reads of the same bad
  // value must total 1.
  for (const auto& line : log().Lines()) said += line.text.find("The stored \"level\"") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(LevelsTest, ALevelTableLoadsFromData) {
  ASSERT_EQ(engine().LoadSceneFromJson(R"({"objects": []})", "empty"), "");
  std::string error;
  auto* data = Resources::Load<LevelsData>("data/levels.json", &error);
  ASSERT_NE(data, nullptr) << error;
  EXPECT_GE(data->LevelsCount(), 8);
  for (const auto& level : data->levels) {
    EXPECT_GE(level.PrizeSlotCount, 1);
    // The prizes offered must be able to fill the slots. Two kinds with duplicates and a spawn
    // count of 3 offer 6 prizes; without duplicates the same two kinds offer only 2, whatever the
    // count.
    EXPECT_GE(static_cast<int>(level.PrizeTypes.size()) * (level.AllowDuplicates ? level.ItemSpawnCount : 1),
              level.PrizeSlotCount);
  }
}

}  // namespace
}  // namespace cantoss
