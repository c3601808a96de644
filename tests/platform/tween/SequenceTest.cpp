// Sequences on the virtual clock: where Append, Join, Insert, intervals and callbacks put
// things, to the frame; tweens of one property following on from each other; kills;
// loops; restarts; and a cross-fade interrupted and rebuilt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace cantoss::tween {
namespace {

class SequenceTest : public testing::EngineTest {
 protected:
  // Linear float tweens on plain values, so expected values are simple fractions.
  Tween Ramp(float& value, float end, float seconds) {
    return To([&value] { return value; }, [&value](float v) { value = v; }, end, seconds).SetEase(Ease::Linear);
  }
  // "<frame> <what>", the frame being the one in which it happened.
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.push_back(std::to_string(Time::frameCount()) + " " + what); };
  }
  void Frames(int n) { engine().StepFrames(n); }

  std::vector<std::string> journal;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackLandOnTheirFrames) {
  float x = 0, y = 0, z = 0;
  Sequence s = NewSequence();
  s.Append(Ramp(x, 1, 0.5f).OnComplete(Note("A")))     // x: 0 .. 0.5 s
      .Join(Ramp(y, 1, 0.25f).OnComplete(Note("B")))   // y: 0 .. 0.25 s
      .Append(Ramp(x, 2, 0.5f).OnComplete(Note("C")))   // x again: 0.5 .. 1 s, from where A left it
      .Insert(0.25f, Ramp(z, 1, 0.5f).OnComplete(Note("D")))  // z: 0.25 .. 0.75 s
      .AppendInterval(0.25f)                             // nothing: 1 .. 1.25 s
      .AppendCallback(Note("callback"))
      .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

  Frames(15);  // 0.25 s
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_NEAR(z, 0.0f, 1e-4f);
  Frames(15);  // 0.5 s
  EXPECT_EQ(x, 1.0f);
  EXPECT_NEAR(z, 0.5f, 1e-4f);
  Frames(15);  // 0.75 s
  EXPECT_NEAR(x, 1.5f, 1e-4f);
  EXPECT_EQ(z, 1.0f);
  Frames(15);  // 1 s
  EXPECT_EQ(x, 2.0f);
  Frames(14);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);  // 1.25 s
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(journal, (std::vector<std::string>{"15 B", "30 A", "45 D", "60 C", "75 callback", "75 sequence"}));
}

TEST_F(SequenceTest, DelaysInsideASequenceShiftTheirTweens) {
  // A bill flies out, punches after a pause, flies to the wallet after another, pays.
  GameObject& bill = GameObject::Create("bill");
  Transform& t = bill.transform();
  Sequence s = NewSequence();
  s.Append(LocalMoveTo(t, {2, 0, 0}, 0.25f))
      .Append(PunchScale(t, {1.2f, 1.2f, 1.2f}, 0.25f, 6, 1).SetDelay(0.1f))
      .Append(LocalMoveTo(t, {0, 5, 0}, 0.25f).SetEase(Ease::InSine).SetDelay(0.15f))
      .AppendCallback(Note("paid"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Frames(20);  // the punch's delay
  EXPECT_EQ(t.localPosition(), Vector3(2, 0, 0));
  EXPECT_EQ(t.localScale(), Vector3::one());
  Frames(7);
  EXPECT_NE(t.localScale(), Vector3::one());
  Frames(9);  // 0.6 s: the punch has ended where it began
  EXPECT_EQ(t.localScale(), Vector3::one());
  Frames(23);
  EXPECT_TRUE(journal.empty());
  Frames(1);  // 1 s
  EXPECT_EQ(t.localPosition(), Vector3(0, 5, 0));
  EXPECT_EQ(journal, (std::vector<std::string>{"60 paid"}));
}

TEST_F(SequenceTest, KillWhereItStandsOrCompletingEverythingOnTheWay) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "where it stands");
    journal.clear();
    float a = 0, b = 0;
    Sequence s = NewSequence();
    s.Append(Ramp(a, 1, 0.5f)).AppendCallback(Note("between")).Append(Ramp(b, 1, 0.5f)).OnComplete(Note("done"));
    Frames(15);
    s.Kill(complete);
    EXPECT_FALSE(s.IsActive());
    if (complete) {
      EXPECT_EQ(a, 1.0f);
      EXPECT_EQ(b, 1.0f);
      ASSERT_EQ(journal.size(), 2u);
      EXPECT_EQ(journal[0].substr(journal[0].find(' ')), " between");
      EXPECT_EQ(journal[1].substr(journal[1].find(' ')), " done");
    } else {
      EXPECT_NEAR(a, 0.5f, 1e-4f);
      EXPECT_EQ(b, 0.0f);
      EXPECT_TRUE(journal.empty());
    }
    Frames(60);
    EXPECT_EQ(b, complete ? 1.0f : 0.0f);
    EXPECT_EQ(journal.size(), complete ? 2u : 0u);
  }
}

TEST_F(SequenceTest, AnInterruptedCrossFadeContinuesFromWhereItStood) {
  float player = 0, enemy = 1;
  Sequence fade = NewSequence();
  fade.Append(Ramp(player, 1, 0.5f)).Join(Ramp(enemy, 0, 0.5f));
  Frames(15);
  fade.Kill();
  ASSERT_NEAR(player, 0.5f, 1e-4f);
  // The other side's turn: a new cross-fade starts from the opacities as they stand.
  Sequence back = NewSequence();
  back.Append(Ramp(enemy, 1, 0.5f)).Join(Ramp(player, 0, 0.5f));
  Frames(1);
  EXPECT_NEAR(player, 0.5f - 0.5f / 30, 1e-4f);
  EXPECT_NEAR(enemy, 0.5f + 0.5f / 30, 1e-4f);
  Frames(29);
  EXPECT_EQ(player, 0.0f);
  EXPECT_EQ(enemy, 1.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackAndPassCallbacksBothWays) {
  float a = 0;
  int steps = 0;
  Sequence s = NewSequence();
  s.Append(Ramp(a, 1, 0.5f)).InsertCallback(0.25f, Note("quarter")).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] {
    ++steps;
  });
  s.OnComplete(Note("done"));
  Frames(30);
  EXPECT_NEAR(a, 1.0f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"15 quarter", "45 quarter", "60 done"}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndKeptAliveSequencesReplay) {
  float a = 0;
  Sequence s = NewSequence();
  s.AppendCallback(Note("start")).Append(Ramp(a, 1, 0.25f)).SetLoops(2).SetAutoKill(false);
  Frames(22);  // the second loop began at frame 15
  EXPECT_NEAR(a, 7.0f / 15, 1e-3f);
  Frames(8);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"1 start", "15 start"}));
  s.Restart();
  EXPECT_EQ(a, 0.0f);
  Frames(30);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(journal.size(), 4u);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, ASequenceIsBuiltBeforeItPlaysAndOwnsItsTweens) {
  float a = 0, b = 0;
  Tween inner = Ramp(a, 1, 0.5f);
  Sequence s = NewSequence();
  s.Append(inner);
  // Inside a sequence a tween follows it; its own controls do nothing.
  inner.Pause();
  inner.Kill();
  EXPECT_TRUE(inner.IsActive());
  EXPECT_TRUE(inner.IsPlaying());
  // A tween can be in one sequence only.
  Sequence other = NewSequence();
  other.Append(inner);
  EXPECT_TRUE(log().Contains("a tween can join one sequence"));
  Frames(1);
  // Once playing, the timeline is fixed.
  s.Append(Ramp(b, 1, 0.5f));
  EXPECT_TRUE(log().Contains("cannot take more tweens"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
  // An empty sequence completes as soon as it plays; a nested one plays inside its parent.
  int done = 0;
  NewSequence().OnComplete([&] { ++done; });
  Sequence outer = NewSequence();
  Sequence nested = NewSequence();
  nested.AppendInterval(0.25f).AppendCallback([&] { ++done; });
  outer.AppendInterval(0.25f).Append(nested);
  // Once inside another, a sequence is fixed too (no cycles, no stale timelines).
  log().Clear();
  nested.Append(outer);
  EXPECT_TRUE(log().Contains("joined another sequence"));
  Frames(29);
  EXPECT_EQ(done, 1);
  Frames(1);
  EXPECT_EQ(done, 2);
}

TEST_F(SequenceTest, ATweenWhoseTargetDiesStopsButItsSequenceGoesOn) {
  GameObject& doomed = GameObject::Create("doomed");
  float a = 0;
  Sequence s = NewSequence();
  s.Append(LocalMoveTo(doomed.transform(), {1, 0, 0}, 0.5f)).Join(Ramp(a, 1, 0.5f)).OnComplete(Note("done"));
  Frames(10);
  Destroy(&doomed);
  Frames(20);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"30 done"}));
}

}  // namespace
}  // namespace cantoss::tween
