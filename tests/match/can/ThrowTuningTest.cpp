// The tuned defaults on the test table, against what a match should feel like: a throw
// takes one to three seconds on average, weak ones stop on the first tapes, strong ones
// roll off the far end and come back. The table, the tapes and the can are those of
// TableScene.h; every value of the launcher, the can and the slowers is its default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableScene.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace cantoss::can_tests {
namespace {

class ThrowTuningTest : public TableSceneTest {
 protected:
  void SetUp() override {
    TableSceneTest::SetUp();
    // The match controller's part: the launcher holds the can again after a revive.
    spot->OnRevive.AddListener([this] {
      ++revives;
      thrower->ProvideCan(can);
    });
  }

  struct Outcome {
    float seconds = 0;  // from the release to the stop or the revive
    Vector3 restedAt;
    bool fellOff = false;
  };
  // Plays one throw to its end, then puts the can back as the controller does after a stop.
  Outcome Play() {
    const int stopsBefore = stops, revivesBefore = revives;
    const float start = Time::time();
    EXPECT_TRUE(engine().StepUntil([&] { return stops > stopsBefore || revives > revivesBefore; }, 60 * 15));
    Outcome o{Time::time() - start, CanPosition(), revives > revivesBefore};
    if (!o.fellOff) {
      spot->ResetPosition(*can);
      thrower->ProvideCan(can);
    }
    engine().StepFrames(2);
    return o;
  }
  // The player's throw straight down the table with the given power (the arrow's fill).
  Outcome PlayerThrow(float power) {
    thrower->MouseDown();
    arrow->OverrideRatioValue(power);
    thrower->OnMouseRelease();
    return Play();
  }
  // The tape a can resting at z lies beyond (0: short of the first one).
  static int TapesPassed(float z) {
    int n = 0;
    while (n < kTapeCount && z > TapeZ(n)) ++n;
    return n;
  }

  int revives = 0;
};

TEST_F(ThrowTuningTest, WeakThrowsStopOnTheFirstTapesAndStrongOnesRollOffTheEnd) {
  struct Case {
    const char* what;
    float power;
    int tapesPassed;  // -1: off the far end
  };
  const Case cases[] = {
      {"a nudge stays short of the first tape", 0.05f, 0},
      {"a weak throw stops past the first tape", 0.2f, 1},
      {"a little more reaches past the second", 0.3f, 2},
      {"a firm throw reaches past the fourth", 0.6f, 4},
      {"a full-power throw rolls off the far end", 1.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = PlayerThrow(c.power);
    if (c.tapesPassed < 0) {
      EXPECT_TRUE(o.fellOff) << "came to rest at " << o.restedAt;
    } else {
      ASSERT_FALSE(o.fellOff);
      EXPECT_EQ(TapesPassed(o.restedAt.z), c.tapesPassed) << "rested at " << o.restedAt;
      EXPECT_LT(std::fabs(o.restedAt.x), kTableHalfWidth) << "on the table";
    }
    EXPECT_GE(o.seconds, 1.0f);
    EXPECT_LE(o.seconds, 3.2f);
  }
}

TEST_F(ThrowTuningTest, TheOpponentsThrowsTakeOneToThreeSecondsOnAverage) {
  Random::InitState(2024);
  float total = 0;
  int fellOff = 0, onTapes = 0;
  constexpr int kThrows = 30;
  for (int i = 0; i < kThrows; ++i) {
    thrower->ThrowInRandomArcDirection();
    const Outcome o = Play();
    total += o.seconds;
    EXPECT_LE(o.seconds, 3.5f) << "throw " << i;
    if (o.fellOff) {
      ++fellOff;
    } else if (TapesPassed(o.restedAt.z) > 0) {
      ++onTapes;
    }
  }
  const float average = total / kThrows;
  EXPECT_GE(average, 1.0f);
  EXPECT_LE(average, 3.0f);
  EXPECT_GT(onTapes, kThrows / 2) << "most of its throws end among the tapes";
  EXPECT_LT(fellOff, kThrows / 3) << "and few of them off the table";
}

}  // namespace
}  // namespace cantoss::can_tests
