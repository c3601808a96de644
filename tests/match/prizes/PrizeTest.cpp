// A prize on its own: its value operations, its landing report after a drop, and the
// revive spot that puts back prizes that fell off the table.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "match/prizes/Prize.h"
#include "match/prizes/PrizeReviveSpot.h"
#include "match/prizes/RewardsDatabase.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Exercises single prizes spawned from the authored catalogue, without a prize manager or a match
// controller. One test changes a prize's value and compares both the number and its label. The
// others drop a prize and record the events that follow: landing reports with their times, or the
// position at the moment of a revive. Both of those load a table first and then step the engine,
// since the events come from simulated falling and contact.
class PrizeTest : public testing::EngineTest {
 protected:
  Prize& Spawn(const char* id, Vector3 at) {
    return *Resources::Load<RewardsDatabase>("data/rewards.json")->SpawnPrize(id, at);
  }
  // The duck supplies the components and label; Init then replaces its catalogue record with one
  // in which only the value is set.
  Prize& WithValue(int32_t value) {
    RewardData record;
    record.ItemValue = value;
    Prize& prize = Spawn("duck", {0, 5, 0});
    prize.Init(record);
    return prize;
  }
};

TEST_F(PrizeTest, ValueOperationsFloorTheirResultAndTheLabelFollows) {
  enum Op { Multiply, Percent };
  struct Case {
    int32_t start;
    Op op;
    float argument;
    int32_t expected;
  };
  // Flooring goes towards minus infinity: 25 x -1.5 is -37.5 and gives -38. Percent adds a share
  // of the value, 25 + 2.5 giving 27, with the share held between 0 and 1: 2.0 only doubles 25 to
  // 50, and -0.5 leaves it alone. A product too large for int32 stops at the maximum.
  const Case cases[] = {
      {25, Multiply, 1.5f, 37},   {25, Percent, 0.1f, 27},  {25, Percent, 2.0f, 50},
      {25, Percent, -0.5f, 25},   {25, Multiply, -1.5f, -38}, {25, Multiply, 0.0f, 0},
      {0, Percent, 1.0f, 0},      {-10, Percent, 0.25f, -13}, {7, Multiply, 1.0f, 7},
      {1000, Multiply, 1e30f, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    Prize& prize = WithValue(c.start);
    if (c.op == Multiply) prize.MultiplyReward(c.argument);
    else prize.IncrementByPercent(c.argument);
    EXPECT_EQ(prize.Value(), c.expected) << c.start << (c.op == Multiply ? " x " : " +% ") << c.argument;
    EXPECT_EQ(prize.priceText->text, std::to_string(c.expected));
  }
}

TEST_F(PrizeTest, ADroppedPrizeReportsItsLandingOnceOrAfterItsThreshold) {
  LoadScene(R"({"objects": [{"name": "Table", "tag": "Table", "position": [0, -0.05, 0],
    "components": [{"type": "BoxCollider", "size": [4, 0.1, 4]}]}]})");
  struct Case {
    const char* what;
    bool rewardGiven;
    float threshold;
    float dropHeight;
    std::vector<float> expectedAt;  // seconds after the drop, 0.1 s either way
  };
  // A fall of 0.5 m under earth gravity takes about 0.32 s. A threshold of 0.1 s therefore passes
  // in mid-air and one of 1.5 s does not.
  const Case cases[] = {
      {"lands on the table before its threshold", true, 1.5f, 0.5f, {0.3f}},
      {"threshold first, then the landing reports again", true, 0.1f, 0.5f, {0.1f, 0.3f}},
      {"not won: no report at all", false, 0.1f, 0.5f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prize& prize = Spawn("duck", {0, 0.07f + c.dropHeight, 0});
    prize.missedCollisionThreshold = c.threshold;
    prize.SetRewardGiven(c.rewardGiven);
    std::vector<float> reports;
    const float start = Time::time();
    // Subscribed before the timer is reset, so that no report can be missed.
    prize.OnCompleteJob.AddListener([&] { reports.push_back(Time::time() - start); });
    prize.ResetColliderTimer();
    // Runs past the longest threshold of 1.5 s, so the first case also proves that a landing
    // prevents a later threshold report.
    StepSeconds(2);
    ASSERT_EQ(reports.size(), c.expectedAt.size());
    for (size_t i = 0; i < reports.size(); ++i) EXPECT_NEAR(reports[i], c.expectedAt[i], 0.1f);
    // Clears the table, or the next duck would land on this one and report early.
    Destroy(&prize.gameObject());
    engine().Step();
  }
}

TEST_F(PrizeTest, AReviveSpotPutsAFallenPrizeBackStandingStill) {
  LoadScene(R"({"objects": [
    {"name": "Table", "tag": "Table", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [2, 0.1, 2]}]},
    {"name": "Under The Table", "position": [0, -2, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [20, 1, 20]},
      {"type": "PrizeReviveSpot", "tagFilter": "Prize", "useLocalSpace": true, "spawnPosition": [0.5, 2.6, 0]}]}
  ]})");
  auto* spot = FindObjectOfType<PrizeReviveSpot>();
  // The table ends at x = 1, so a prize at x = 3 misses it and drops into the trigger, which spans
  // y from -2.5 to -1.5.
  Prize& prize = Spawn("ball", {3, 0.5f, 0});  // beside the table: it falls
  std::vector<Vector3> seen;
  // Records the position inside the event, which shows that the prize was moved before OnRevive
  // was raised.
  spot->OnRevive.AddListener([&] { seen.push_back(prize.transform().position()); });
  ASSERT_TRUE(engine().StepUntil([&] { return !seen.empty(); }, 120));
  EXPECT_EQ(seen.size(), 1u);
  // The spawn position is local to the spot at y = -2, so 2.6 becomes 0.6 in the world, just above
  // the table.
  EXPECT_TRUE(Vector3::Approximately(seen[0], {0.5f, 0.6f, 0}, 1e-4f)) << "reset before OnRevive: " << seen[0];
  EXPECT_TRUE(Vector3::Approximately(prize.rigidBody->velocity(), Vector3::zero()));
  StepSeconds(1);
  EXPECT_NEAR(prize.transform().position().x, 0.5f, 0.05f) << "dropped back onto the table";
  EXPECT_NEAR(prize.transform().position().y, 0.09f, 0.02f);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace cantoss
