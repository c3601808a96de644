// A side's rewards table: won prizes queued during play, dropped one after another onto
// the table, the money label counting up as each lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/rewards/RewardsTable.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// A table top at y = 0 tagged "Table", a rewards table dropping from half a metre above
// it, and won prizes from the authored catalogue standing frozen as they would in slots.
class RewardsTableTest : public testing::EngineTest {
 protected:
  // The closing step means each test meets a scene that has already run one frame, with the
  // completion listener attached before any drop can conclude.
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(R"({"objects": [
      {"name": "Table", "tag": "Table", "position": [0, -0.05, 0],
       "components": [{"type": "BoxCollider", "size": [2, 0.1, 4]}]},
      {"id": "drop", "name": "Drop", "position": [0, 0.5, 1]},
      {"id": "money", "name": "Money", "components": [{"type": "TextMesh", "text": "0"}]},
      {"name": "Player Rewards", "components": [{"type": "RewardsTable", "dropCenter": "@drop",
        "moneyDroppedOnTable": "@money", "spawnArea": [0.6, 0, 0.6]}]}
    ]})");
    table = FindObjectOfType<RewardsTable>();
    label = FindObjectOfType<render::TextMesh>();
    // Each conclusion stores its engine time, so the size of completions counts how often the
    // event fired and completions[0] says when it first did.
    table->OnRewardsDropComplete.AddListener([this] { completions.push_back(Time::time()); });
    engine().Step();
  }

  // The prize is spawned at z = -1, two metres from the drop point at z = 1, so a later position
  // near 1 can only come from the drop.
  Prize& Won(const std::string& id) {
    Prize* prize = Resources::Load<RewardsDatabase>("data/rewards.json")->SpawnPrize(id, {0, 0.2f, -1});
    prize->SetPhysicsSimulationState(false);
    // The label is switched on here so that finding it off later shows that queuing the prize hid
    // it.
    prize->SetTextActive(true);
    prize->SetRewardGiven(true);
    return *prize;
  }

  // Steps until the drop concludes (or 5 s), noting when each prize was let go.
  void RunDrop(const std::vector<Prize*>& prizes) {
    // -1 marks a prize that is still held; the index matches the order of the list passed in.
    released.assign(prizes.size(), -1.0f);
    auto note = [&] {
      for (size_t i = 0; i < prizes.size(); ++i) {
        // Release is read from the body ceasing to be kinematic, and only the first such sample is
        // kept.
        if (released[i] < 0 && !prizes[i]->rigidBody->isKinematic) released[i] = Time::time();
      }
      shown.push_back(label->text);
      largestLabelScale = std::max(largestLabelScale, label->transform().localScale().x);
    };
    table->StartDropItemRoutine();
    // Sampled before the first step, so a prize let go inside StartDropItemRoutine itself is
    // stamped with the starting time.
    note();
    // The loop also ends on a completion left from before, so completions has to be empty when
    // this is called or no frame is stepped at all.
    for (int frame = 0; frame < 300 && completions.empty(); ++frame) {
      engine().Step();
      note();
    }
  }

  RewardsTable* table = nullptr;
  render::TextMesh* label = nullptr;
  std::vector<float> completions;
  std::vector<float> released;
  // The label's text at every sample, repeats included. RunDrop appends and does not clear it.
  std::vector<std::string> shown;
  float largestLabelScale = 0;
};

TEST_F(RewardsTableTest, WonPrizesDropHalfASecondApartAndTheLabelCountsUpToTheirTotal) {
  Prize& duck = Won("duck");
  Prize& ball = Won("ball");
  Prize& gift = Won("giftbox");
  for (Prize* p : {&duck, &ball, &gift}) table->AddPrize(p);
  EXPECT_FALSE(duck.priceText->gameObject().activeSelf()) << "queued prizes hide their label";
  EXPECT_EQ(table->prizes().size(), 3u);

  const float start = Time::time();
  RunDrop({&duck, &ball, &gift});
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_TRUE(table->ConcludedDropLock());
  // Prizes leave in the order they were added: index 0 at once, index 1 after 0.5 s, index 2 after
  // 1.0 s.
  for (size_t i = 0; i < released.size(); ++i) {
    EXPECT_NEAR(released[i] - start, 0.5f * static_cast<float>(i), 0.02f) << "prize " << i;
  }
  EXPECT_GT(completions[0], released[2]) << "concluded when the last one landed, not when it was let go";
  EXPECT_LT(completions[0] - released[2], 1.0f) << "landed on the table, not timed out";

  // The drop concludes on the last landing, while that landing's count-up and punch are still
  // running, so they get half a second to finish.
  StepSeconds(0.5f);
  EXPECT_EQ(label->text, "30") << "10 + 5 + 15";
  EXPECT_EQ(table->currentMoneyToDisplay(), 30);
  EXPECT_GT(largestLabelScale, 1.05f) << "each landing punches the label";
  EXPECT_TRUE(Vector3::Approximately(label->transform().localScale(), Vector3::one(), 1e-4f)) << "and it settles back";
  // Equal neighbours are allowed because several frames can show the same number. std::stoi throws
  // on text that is not a number, which would fail the test as well.
  int last = 0;
  for (const std::string& text : shown) {
    EXPECT_GE(std::stoi(text), last) << "the count only goes up";
    last = std::stoi(text);
  }
  int medium = 0;
  // Only medium impacts are counted, one per landed prize, so haptics of other types do not
  // disturb the total.
  for (const auto& h : haptics::Haptics::Current().history()) medium += h.type == haptics::HapticTypes::MediumImpact;
  EXPECT_EQ(medium, 3);
  for (Prize* p : {&duck, &ball, &gift}) {
    EXPECT_EQ(p->transform().parent(), nullptr);
    EXPECT_NEAR(p->transform().position().z, 1.0f, 0.4f) << "fell inside the drop box";
    EXPECT_NEAR(p->transform().position().y, 0.1f, 0.1f) << "lies on the table";
    EXPECT_TRUE(p->OnCompleteJob.empty()) << "the landing handler removed itself";
  }

  // Queuing still works after the conclusion, but nothing is released. The size of 1 below is this
  // prize alone, so the three dropped ones have left the queue.
  Prize& late = Won("gem");
  table->AddPrize(&late);
  table->StartDropItemRoutine();
  StepSeconds(2);
  EXPECT_TRUE(late.rigidBody->isKinematic) << "a table drops once";
  EXPECT_EQ(table->prizes().size(), 1u);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(RewardsTableTest, AnEmptyQueueConcludesAtOnceAndLeavesTheLabelAlone) {
  table->StartDropItemRoutine();
  // No step lies between the call and this check, so the event has to fire inside
  // StartDropItemRoutine.
  ASSERT_EQ(completions.size(), 1u) << "without waiting a frame";
  EXPECT_TRUE(table->ConcludedDropLock());
  StepSeconds(1);
  EXPECT_EQ(label->text, "0");
  // An empty drop uses up the table's single run too: the second call must not fire the event
  // again.
  table->StartDropItemRoutine();
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(RewardsTableTest, ALandingThatNeverComesIsAssumedAfterThePrizesThreshold) {
  Prize& duck = Won("duck");
  duck.targetTag = "Floor";  // the table is not what this prize lands on
  duck.missedCollisionThreshold = 0.8f;
  table->AddPrize(&duck);
  const float start = Time::time();
  RunDrop({&duck});
  ASSERT_EQ(completions.size(), 1u);
  // The duck is let go at the start, so with no accepted landing the conclusion comes from the 0.8
  // s threshold.
  EXPECT_NEAR(completions[0] - start, 0.8f, 0.05f);
  StepSeconds(0.5f);
  // An assumed landing still pays: the duck's 10 is counted as if it had touched down.
  EXPECT_EQ(label->text, "10");
}

TEST_F(RewardsTableTest, AnInterruptedCountUpGoesOnFromWhatTheLabelShows) {
  Prize& trophy = Won("trophy");
  Prize& ball = Won("ball");
  // Released a tenth of a second apart: the second lands while the first still counts.
  table->timeWaitForStuff = 0.2f;
  table->AddPrize(&trophy);
  table->AddPrize(&ball);
  RunDrop({&trophy, &ball});
  ASSERT_EQ(completions.size(), 1u);
  StepSeconds(0.5f);
  // 100 for the trophy plus 5 for the ball. Cutting the first count short must not lose the part
  // it had yet to show.
  EXPECT_EQ(label->text, "105");
  int last = 0;
  bool sawBetween = false;
  for (const std::string& text : shown) {
    const int v = std::stoi(text);
    EXPECT_GE(v, last);
    // A value strictly between 0 and 100 can only be a step of the trophy's count; jumping would
    // show just 0, 100 and 105.
    sawBetween |= v > 0 && v < 100;
    last = v;
  }
  EXPECT_TRUE(sawBetween) << "counted up, not jumped";
}

TEST_F(RewardsTableTest, TheLabelRestsUntilAPrizeLands) {
  for (int frame = 0; frame < 30; ++frame) {
    engine().Step();
    // Exact equality, so even the first small frame of a punch would fail.
    ASSERT_EQ(label->transform().localScale(), Vector3::one()) << "no punch as the scene starts, frame " << frame;
  }
}

TEST_F(RewardsTableTest, TheCountStartsFromTheNumberShownAndALabelWithoutOneIsReported) {
  struct Case {
    const char* shows;
    bool reported;
    int countsFrom;  // where the count-up starts
  };
  // The shown number only sets where the count starts and is not added to the winnings: from 7 the
  // label still ends at 10, not 17. Signs and surrounding spaces are accepted, while "$0" and the
  // empty text start from 0 and log an error.
  const Case cases[] = {{"7", false, 7}, {" +4 ", false, 4}, {"-3", false, -3}, {"$0", true, 0}, {"", true, 0}};
  for (const Case& c : cases) {
    // The first case uses the table the fixture has already built. Later ones rebuild the scene,
    // and the recorded samples are cleared because RunDrop would stop at once on an old
    // completion.
    if (&c != &cases[0]) {  // a fresh table for each
      TearDown();
      completions.clear();
      largestLabelScale = 0;
      shown.clear();
      SetUp();
    }
    label->SetText(c.shows);
    Prize& duck = Won("duck");
    table->AddPrize(&duck);
    RunDrop({&duck});
    ASSERT_EQ(completions.size(), 1u) << "'" << c.shows << "': the drop concludes";
    int least = 1 << 30;
    for (int frame = 0; frame < 30; ++frame) {
      engine().Step();
      // The lowest value seen after the landing stands for the start of the count: from -3 it must
      // lie between -3 and -1.
      least = std::min(least, std::stoi(label->text));  // a whole number from the landing on
    }
    EXPECT_EQ(label->text, "10") << "'" << c.shows << "'";
    EXPECT_GE(least, c.countsFrom) << "'" << c.shows << "'";
    EXPECT_LE(least, c.countsFrom + 2) << "'" << c.shows << "': counted up from there";
    bool reported = false;
    for (const auto& line : log().Lines()) {
      // The error has to name the table's object as well, so that it can be traced to one label in
      // the scene.
      reported |= line.level == LogLevel::Error && line.text.find("does not show a whole number") != std::string::npos &&
                  line.text.find("Player Rewards") != std::string::npos;
    }
    EXPECT_EQ(reported, c.reported) << "'" << c.shows << "'";
  }
}

}  // namespace
}  // namespace cantoss
