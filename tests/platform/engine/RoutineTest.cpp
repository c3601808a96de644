// Routines across frames and the time scale, and delayed calls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace cantoss {

class Ticker : public Component {
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
};

// Invoke, InvokeRepeating, IsInvoking and CancelInvoke take the method as a string, and "Tick"
// here is the name the tests pass to them.
CANTOSS_TYPE(Ticker) {
  t.Base<Component>();
  t.Method("Tick", &Ticker::Tick);
}

namespace {

class RoutineTest : public testing::EngineTest {
 protected:
  Ticker& MakeTicker() { return GameObject::Create("T").AddComponent<Ticker>(); }
};

// The text and the inner routine are taken by value, so they live in the coroutine's own frame
// across waits. The log is only pointed to and must outlive the routine. Awaiting the inner
// routine gives the last value it yielded.
Routine Mark(std::vector<std::string>* log, std::string what, Routine inner) {
  log->push_back(what + ":start");
  const int yielded = co_await std::move(inner);
  log->push_back(what + ":inner-yielded-" + std::to_string(yielded));
}

Routine Inner(std::vector<std::string>* log) {
  co_await NextFrame();
  log->push_back("inner:after-frame");
  co_yield 3;
  log->push_back("inner:end");
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitAndNestsWithTheLastYield) {
  std::vector<std::string> log;
  auto& t = MakeTicker();
  t.StartCoroutine(Mark(&log, "outer", Inner(&log)));
  // Inner waits before it logs anything, so only the outer line is there when StartCoroutine
  // returns.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:start"}));
  engine().Step();
  EXPECT_EQ(log.back(), "inner:after-frame");
  engine().Step();
  // The co_yield ended the first step. The second finishes Inner and resumes the outer routine in
  // the same frame, with 3 as the result.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:start", "inner:after-frame", "inner:end", "outer:inner-yielded-3"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsOnly) {
  auto& t = MakeTicker();
  bool scaled = false, real = false;
  int endOfFrame = 0;
  // The lambdas that start routines here take pointers as parameters instead of capturing.
  // Parameters are copied into the coroutine frame, whereas captures would live in the temporary
  // lambda, which is gone after this statement while the routine still runs.
  t.StartCoroutine([](bool* done) -> Routine {
    co_await WaitForSeconds(0.5f);
    *done = true;
  }(&scaled));
  t.StartCoroutine([](bool* done) -> Routine {
    co_await WaitForSecondsRealtime(0.5f);
    *done = true;
  }(&real));
  t.StartCoroutine([](int* n) -> Routine {
    for (;;) {
      co_await WaitForEndOfFrame();
      ++*n;
    }
  }(&endOfFrame));
  Time::SetTimeScale(0.0f);
  StepSeconds(1.0f);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  // One second is stepped as 60 frames, and the end-of-frame wait resumes in each of them although
  // scaled time stands still.
  EXPECT_EQ(endOfFrame, 60);
  EXPECT_EQ(Time::time(), 0.0f);
  Time::SetTimeScale(1.0f);
  StepSeconds(0.6f);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, StopsWithDeactivationDestructionAndByHandle) {
  struct Case {
    const char* how;
  };
  for (const char* how : {"deactivate", "destroy", "handle", "all"}) {
    auto& t = MakeTicker();
    int count = 0;
    auto handle = t.StartCoroutine([](int* n) -> Routine {
      for (;;) {
        co_await NextFrame();
        ++*n;
      }
    }(&count));
    // Starting only reaches the first NextFrame, and this step resumes it once, so each way of
    // stopping begins from a count of 1.
    engine().Step();
    ASSERT_EQ(count, 1) << how;
    const std::string h = how;
    if (h == "deactivate") t.gameObject().SetActive(false);
    if (h == "destroy") Destroy(&t.gameObject());
    if (h == "handle") t.StopCoroutine(handle);
    if (h == "all") t.StopAllCoroutines();
    engine().StepFrames(3);
    // After Destroy the routine still gets the next frame, which makes 2. The other three ways
    // stop it before it runs again.
    EXPECT_EQ(count, h == "destroy" ? 2 : 1) << how;  // a destroy waits for the frame's end
    EXPECT_FALSE(engine().IsRoutineRunning(handle)) << how;
  }
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
  auto& t = MakeTicker();
  int count = 0;
  t.StartCoroutine([](int* n) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++*n;
    }
  }(&count));
  // Unlike deactivating the object, this leaves the routine running, so both frames count.
  t.SetEnabled(false);
  engine().StepFrames(2);
  EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
  auto& t = MakeTicker();
  bool flag = false, done = false;
  t.StartCoroutine([](bool* f, bool* d) -> Routine {
    co_await WaitUntil([f] { return *f; });
    *d = true;
  }(&flag, &done));
  engine().StepFrames(5);
  EXPECT_FALSE(done);
  flag = true;
  engine().Step();
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, NamedDelayedCallFiresReplacedAndCancelled) {
  auto& t = MakeTicker();
  t.Invoke("Tick", 0.5f);
  EXPECT_TRUE(t.IsInvoking("Tick"));
  StepSeconds(0.55f);
  EXPECT_EQ(t.ticks, 1);
  EXPECT_FALSE(t.IsInvoking("Tick"));

  // Replaced: the earlier schedule is cancelled and the new one alone fires.
  t.Invoke("Tick", 0.5f);
  t.CancelInvoke("Tick");
  t.Invoke("Tick", 1.0f);
  // Past the 0.5 s of the cancelled schedule but short of the new 1.0 s, so a tick here would come
  // from the old one. The next 0.5 s brings the total to 1.1 s.
  StepSeconds(0.6f);
  EXPECT_EQ(t.ticks, 1);
  StepSeconds(0.5f);
  EXPECT_EQ(t.ticks, 2);

  // First call after 0.1 s, then one every 0.1 s: 0.35 s covers those at 0.1, 0.2 and 0.3, taking
  // ticks from 2 to 5.
  t.InvokeRepeating("Tick", 0.1f, 0.1f);
  StepSeconds(0.35f);
  EXPECT_EQ(t.ticks, 5);
  // Without a name it cancels the repeating call as well.
  t.CancelInvoke();
  StepSeconds(0.5f);
  EXPECT_EQ(t.ticks, 5);

  t.Invoke("NoSuchMethod", 0.1f);
  // Checked before any step: an unknown name is reported by Invoke itself, not when the delay runs
  // out, and nothing is scheduled.
  EXPECT_TRUE(log().Contains("NoSuchMethod"));
  EXPECT_FALSE(t.IsInvoking("NoSuchMethod"));
}

TEST_F(RoutineTest, DelayedCallsStandStillAtTimeScaleZero) {
  auto& t = MakeTicker();
  t.Invoke("Tick", 0.2f);
  Time::SetTimeScale(0.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(t.ticks, 0);
  Time::SetTimeScale(1.0f);
  // The full 0.2 s is still to run, as the second at scale zero took nothing off it.
  StepSeconds(0.25f);
  EXPECT_EQ(t.ticks, 1);
}

}  // namespace
}  // namespace cantoss
