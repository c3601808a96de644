// The can's stop detection and the tape entry slowers: a thrown can slows, comes to rest
// and reports it once; the grace time, the creep drag and the slowers' damping.
#include <gtest/gtest.h>

#include <vector>

#include "FreeCan.h"
#include "TableScene.h"
#include "match/can/CanEntrySlower.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics3d/BoxCollider.h"

namespace cantoss::can_tests {
namespace {

using physics3d::Rigidbody;

class ThrowableTest : public TableSceneTest {
 protected:
  // Turns the can to roll along +z and sets it free, as the launcher does before a fling.
  void Release() {
    can->transform().SetRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()));
    body->isKinematic = false;
  }
  // Frames until the can has reported its stop (or max).
  int StepUntilStopped(int max = 60 * 20) {
    for (int frame = 1; frame <= max; ++frame) {
      engine().Step();
      if (stops > 0) return frame;
    }
    return -1;
  }
};

TEST_F(ThrowableTest, AThrownCanSlowsComesToRestAndReportsItOnce) {
  Vector3 velocityAtStop{1, 1, 1};
  can->onCanStop.AddListener([&] { velocityAtStop = body->velocity(); });
  Release();
  can->Fling({0, 0, 5});
  EXPECT_TRUE(can->IsThrown());

  ASSERT_GT(StepUntilStopped(), 0) << "never came to rest; at " << CanPosition();
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(velocityAtStop, Vector3::zero()) << "the stop is reported at a speed of exactly 0";
  EXPECT_TRUE(body->isKinematic) << "frozen";
  EXPECT_TRUE(can->IsThrown()) << "still thrown until it is reset";
  EXPECT_GT(body->drag, 0.0f) << "the creep drag grew";
  EXPECT_GT(CanPosition().z, TapeZ(0)) << "it got somewhere";

  StepSeconds(3);
  EXPECT_EQ(stops, 1) << "a frozen can is not tested again";
}

TEST_F(ThrowableTest, AZeroForceThrowIsFoundAtRestTheFrameTheGraceTimeRunsOut) {
  can->graceTimer = 0.5f;
  // The frames of Update it takes the grace timer to reach 0, by the can's own arithmetic.
  int graceFrames = 0;
  for (float left = can->graceTimer; left > 0; left -= Time::deltaTime()) ++graceFrames;

  Release();
  can->Fling(Vector3::zero());
  EXPECT_TRUE(can->IsThrown()) << "a zero force still throws";
  EXPECT_EQ(StepUntilStopped(), graceFrames) << "tested in the frame the timer reached 0";
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_TRUE(Vector3::Approximately(CanPosition(), kCanStart, 0.02f)) << CanPosition();
}

TEST_F(ThrowableTest, ASecondFlingIsIgnoredOnAFrozenCanAndAddsToAMovingOne) {
  FreeCan free({0, 5, 0});
  free.can->Fling({0, 0, 2});
  free.can->Fling({1, 0, 0});
  EXPECT_EQ(free.body->velocity(), Vector3(1, 0, 2)) << "velocity changes add up at once";

  // The table's can, stopped and frozen but not reset.
  Release();
  can->Fling(Vector3::zero());
  ASSERT_GT(StepUntilStopped(), 0);
  can->Fling({0, 0, 5});
  engine().Step();
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(body->velocity(), Vector3::zero());
  // Had the fling been taken, it would have restarted the grace time; it was not, so a
  // can set free again is tested at once and found at rest as soon as it settles, well
  // inside a grace time.
  body->isKinematic = false;
  EXPECT_TRUE(engine().StepUntil([&] { return stops == 2; }, 30));
}

TEST_F(ThrowableTest, ACanFasterThanTheMinimumIsLeftAlone) {
  FreeCan free({0, 5, 0});
  int freeStops = 0;
  free.can->onCanStop.AddListener([&] { ++freeStops; });
  const float speed = 1.25f * free.can->minimumSpeedMagnitude.Value();  // and nothing slows it
  free.can->Fling({0, 0, speed});
  StepSeconds(5);
  EXPECT_EQ(freeStops, 0);
  EXPECT_EQ(free.body->drag, 0.0f);
  EXPECT_NEAR(free.body->velocity().magnitude(), speed, 1e-4f);
}

TEST_F(ThrowableTest, ACreepingCanGainsDragLinearlyUntilItRests) {
  FreeCan free({0, 5, 0});
  int freeStops = 0;
  free.can->onCanStop.AddListener([&] { ++freeStops; });
  free.can->Fling({0, 0, 0.5f * free.can->minimumSpeedMagnitude.Value()});
  StepSeconds(free.can->graceTimer);
  EXPECT_EQ(free.body->drag, 0.0f) << "no test during the grace time";
  StepSeconds(0.25f);
  const float k = free.can->dragIncrementLinearIncreaseFactor;
  EXPECT_NEAR(free.body->drag, k * 0.25f, k / 60 + 1e-4f) << "k per second while slow";
  ASSERT_TRUE(engine().StepUntil([&] { return freeStops > 0; }, 600));
  EXPECT_EQ(freeStops, 1);
  EXPECT_TRUE(free.body->isKinematic);
}

// --- the tape entry slowers ----------------------------------------------------

class CanEntrySlowerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& go = GameObject::Create("Tape Entry");
    go.transform().SetPosition({0, 5, 1});
    go.AddComponent<physics3d::BoxCollider>().isTrigger = true;
    go.GetComponent<physics3d::BoxCollider>()->size = {2, 1, 0.02f};
    slower = &go.AddComponent<CanEntrySlower>();
    slower->onEntry.AddListener([this] { ++entries; });
  }
  int LightImpacts() const {
    int n = 0;
    for (const auto& r : haptics::Haptics::Current().history()) n += r.type == haptics::HapticTypes::LightImpact ? 1 : 0;
    return n;
  }

  CanEntrySlower* slower = nullptr;
  int entries = 0;
};

TEST_F(CanEntrySlowerTest, EachEntryOfTheCanDampsBothDragsAgain) {
  FreeCan free({0, 5, 0});
  free.body->SetVelocity({0, 0, 3});
  StepSeconds(0.6f);
  ASSERT_GT(free.object->transform().position().z, 1.1f);
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(slower->enabled()) << "marks itself passed";
  EXPECT_FLOAT_EQ(free.body->drag, slower->dampPercent);
  EXPECT_FLOAT_EQ(free.body->angularDrag, slower->dampPercent);
  EXPECT_EQ(LightImpacts(), 1);

  free.body->SetVelocity({0, 0, -3});  // back through it, with the slower switched off
  StepSeconds(0.6f);
  ASSERT_LT(free.object->transform().position().z, 0.9f);
  EXPECT_EQ(entries, 2);
  EXPECT_FLOAT_EQ(free.body->drag, 2 * slower->dampPercent);
  EXPECT_FLOAT_EQ(free.body->angularDrag, 2 * slower->dampPercent);
  EXPECT_EQ(LightImpacts(), 2);
}

TEST_F(CanEntrySlowerTest, OtherObjectsPassUntouched) {
  struct Case {
    const char* what;
    const char* tag;
    bool withThrowable;
  };
  const Case cases[] = {{"a can without the tag", "Untagged", true}, {"a tagged object that is no can", "Can", false}};
  float x = -0.6f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreeCan other({x, 5, 0}, c.tag, c.withThrowable);
    x += 1.2f;
    other.body->SetVelocity({0, 0, 3});
    StepSeconds(0.6f);
    ASSERT_GT(other.object->transform().position().z, 1.1f);
    EXPECT_EQ(entries, 0);
    EXPECT_TRUE(slower->enabled());
    EXPECT_EQ(other.body->drag, 0.0f);
    EXPECT_EQ(LightImpacts(), 0);
  }
}

}  // namespace
}  // namespace cantoss::can_tests
