// The action scheduler: when each kind of action runs, replacing and cancelling by name,
// the time scale, and everything stopping with the scheduler's object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "services/scheduler/RoutineLoader.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// One frame at 60 per second, about 0.017 s. Timed actions run on frame boundaries, so this is the
// slack the time checks allow.
constexpr float kFrame = 1.0f / 60.0f;

// Each test schedules labelled notes on one scheduler, steps the engine and compares the order,
// time or frame of what ran.
class RoutineLoaderTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set to a value the scheduler does not use, so that the 60 found by the first test can only
    // come from creating the scheduler.
    Application::SetTargetFrameRate(-1);
    loader = &GameObject::Create("Scheduler").AddComponent<RoutineLoader>();
  }

  // An action that notes its label and the game time it ran at.
  RoutineLoader::Callback Note(std::string label) {
    // The label is captured by value because the action runs long after this call has returned.
    // The run list is reached through the fixture, which outlives the actions.
    return [this, label] { runs.push_back({label, Time::time(), Time::frameCount()}); };
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const auto& r : runs) out.push_back(r.label);
    return out;
  }

  struct Run {
    std::string label;
    float time;
    int64_t frame;
  };
  std::vector<Run> runs;
  // The scene object owns the component, so this pointer is dead once a test destroys that object.
  RoutineLoader* loader = nullptr;
};

TEST_F(RoutineLoaderTest, CreatingTheSchedulerSetsTheTargetFrameRate) {
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(RoutineLoader::Instance(), loader);
}

TEST_F(RoutineLoaderTest, ReschedulingANameRunsOnlyTheSecondAction) {
  // Left alone, this would run at 2.0 s, well inside the 3.5 s stepped in total. Its absence from
  // the list therefore shows that the second call cancelled it.
  loader->LoadDelayedAction("popup", Note("first"), 2.0f);
  StepSeconds(0.5f);
  const float secondCall = Time::time();
  loader->LoadDelayedAction("popup", Note("second"), 1.0f);
  StepSeconds(3.0f);
  ASSERT_EQ(Labels(), (std::vector<std::string>{"second"}));
  // The delay counts from the second call: made at about 0.5 s with a delay of 1, it runs at about
  // 1.5 s.
  EXPECT_NEAR(runs[0].time - secondCall, 1.0f, kFrame);
  // A finished action removes its own entry, so names do not pile up and a later cancel finds
  // nothing to stop.
  EXPECT_TRUE(loader->runningRoutineDictionary.empty());

  // Cancelling after the run is a no-op.
  loader->CancelAction("popup");
  loader->CancelAction("never-scheduled");
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(RoutineLoaderTest, CancelStopsAPendingNamedAction) {
  loader->LoadDelayedAction("a", Note("a"), 0.5f);
  loader->LoadDelayedAction("b", Note("b"), 0.5f);
  // Half of the delay has passed, so both actions are still pending when one is cancelled.
  StepSeconds(0.25f);
  loader->CancelAction("a");
  StepSeconds(1.0f);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"b"}));
}

// With no name there is nothing to replace, so two identical requests both run, and no entry is
// left in the dictionary.
TEST_F(RoutineLoaderTest, UnnamedDelayedActionsRunOnceEach) {
  loader->LoadDelayedAction(Note("x"), 0.5f);
  loader->LoadDelayedAction(Note("x"), 0.5f);
  StepSeconds(2.0f);
  ASSERT_EQ(Labels(), (std::vector<std::string>{"x", "x"}));
  EXPECT_NEAR(runs[0].time, 0.5f, kFrame);
  EXPECT_TRUE(loader->runningRoutineDictionary.empty());
}

// Zero and negative delays are treated alike: the action never runs inside the call, and it does
// run in the very next frame, whether named or not.
TEST_F(RoutineLoaderTest, DelayOfZeroOrLessRunsInALaterFrame) {
  for (float delay : {0.0f, -1.0f}) {
    runs.clear();
    const int64_t frame = Time::frameCount();
    loader->LoadDelayedAction("n", Note("named"), delay);
    loader->LoadDelayedAction(Note("unnamed"), delay);
    EXPECT_TRUE(runs.empty()) << delay;
    engine().Step();
    ASSERT_EQ(runs.size(), 2u) << delay;
    EXPECT_EQ(runs[0].frame, frame + 1) << delay;
  }
}

TEST_F(RoutineLoaderTest, RepeatingRunsAtTheCallThenEveryInterval) {
  loader->LoadRepeatingAction("blink", Note("blink"), 0.5f);
  ASSERT_EQ(runs.size(), 1u);  // inside the call
  EXPECT_EQ(runs[0].time, 0.0f);
  // With runs at 0, 0.5, 1.0 and 1.5 s, stepping 1.6 s gives 4 in all; the next would be due at
  // 2.0 s.
  StepSeconds(1.6f);
  ASSERT_EQ(runs.size(), 4u);
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_NEAR(runs[i].time, 0.5f * static_cast<float>(i), 2 * kFrame) << i;

  // A new series under the name replaces the old one, with a run of its own at once.
  loader->LoadRepeatingAction("blink", Note("new"), 0.5f);
  EXPECT_EQ(runs.back().label, "new");
  StepSeconds(1.0f);
  for (size_t i = 4; i < runs.size(); ++i) EXPECT_EQ(runs[i].label, "new") << i;
  // The 4 old runs, the new series' run inside the call, and 2 more in the following second make
  // 7. From index 4 onwards no old label may appear.
  EXPECT_EQ(runs.size(), 7u);

  loader->CancelRepeatingAction("blink");
  const size_t before = runs.size();
  StepSeconds(2.0f);
  EXPECT_EQ(runs.size(), before);
}

// One name can hold a delayed and a repeating action at once. Cancelling one kind must leave the
// other running, and both directions are tried.
TEST_F(RoutineLoaderTest, DelayedAndRepeatingNamesAreSeparate) {
  loader->LoadDelayedAction("x", Note("delayed"), 0.5f);
  loader->LoadRepeatingAction("x", Note("repeating"), 0.25f);
  loader->CancelAction("x");
  StepSeconds(1.0f);
  EXPECT_EQ(Labels(), std::vector<std::string>(5, "repeating"));  // 0, 0.25, 0.5, 0.75, 1.0

  loader->LoadDelayedAction("x", Note("delayed"), 0.1f);
  loader->CancelRepeatingAction("x");
  // Drops what the repeating series wrote earlier, so that only the delayed action can appear
  // below.
  runs.clear();
  StepSeconds(1.0f);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"delayed"}));
}

// Passing an object uses its name as the key, so two different objects called Button replace each
// other's actions just as two calls with the same string would.
TEST_F(RoutineLoaderTest, SceneObjectsOfOneNameShareOneEntry) {
  auto& first = GameObject::Create("Button");
  auto& second = GameObject::Create("Button");
  loader->LoadDelayedAction(first, Note("first"), 0.5f);
  loader->LoadDelayedAction(second, Note("second"), 0.5f);
  loader->LoadRepeatingAction(first, Note("first-repeat"), 0.5f);
  loader->LoadRepeatingAction(second, Note("second-repeat"), 0.5f);
  StepSeconds(0.75f);
  // Both repeating actions run once inside their calls, before the second replaces the first. At
  // 0.5 s only the second object's delayed and repeating actions are left to run.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"first-repeat", "second-repeat", "second", "second-repeat"}));

  // The name is read at the call: a renamed object no longer reaches the old entry.
  second.SetName("Renamed");
  loader->CancelRepeatingAction(second);
  runs.clear();
  StepSeconds(0.5f);
  // The cancel looked under Renamed and found nothing, so the series stored under Button goes on
  // and runs at 1.0 s. The first object still has that name, so cancelling through it ends the
  // second object's series.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"second-repeat"}));
  loader->CancelRepeatingAction(first);
  runs.clear();
  StepSeconds(1.0f);
  EXPECT_TRUE(runs.empty());
}

// With the time scale at 0 frames go on but game time stands still. Delays and intervals therefore
// wait, while actions tied to a frame still run; the one repeating entry is the run made inside
// the call.
TEST_F(RoutineLoaderTest, TimeScaleZeroHoldsTimedActionsOnly) {
  engine().SetTimeScale(0.0f);
  loader->LoadDelayedAction("d", Note("delayed"), 0.1f);
  loader->LoadRepeatingAction("r", Note("repeating"), 0.1f);
  loader->LoadEndFrameAction(Note("end-of-frame"));
  loader->LoadNextFrameAction(Note("next-frame"));
  StepSeconds(1.0f);
  // Scheduled between frames: the next frame's routine phase comes before its end.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"repeating", "next-frame", "end-of-frame"}));
  engine().SetTimeScale(1.0f);
  StepSeconds(0.15f);
  // Once time moves again, 0.15 s covers the 0.1 s delay and one interval of 0.1 s, but not the
  // interval after that.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"repeating", "next-frame", "end-of-frame", "delayed", "repeating"}));
}

// Calls the scheduler from Update and notes when its own LateUpdate runs.
class FramePhaseProbe : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  // Lets only the first Update schedule, so that the second frame adds no further entries.
  bool scheduled = false;
  void Update() override {
    if (scheduled) return;
    scheduled = true;
    // The actions capture this copy of the pointer, not the component, so they do not depend on
    // the probe still existing when they run.
    auto* j = journal;
    RoutineLoader::Instance()->LoadEndFrameAction([j] { j->push_back("end-of-frame " + std::to_string(Time::frameCount())); });
    RoutineLoader::Instance()->LoadNextFrameAction([j] { j->push_back("next-frame " + std::to_string(Time::frameCount())); });
  }
  void LateUpdate() override { journal->push_back("late " + std::to_string(Time::frameCount())); }
};

TEST_F(RoutineLoaderTest, EndOfFrameRunsAfterLateUpdateAndNextFrameInTheNextFrame) {
  std::vector<std::string> journal;
  GameObject::Create("Probe").AddComponent<FramePhaseProbe>().journal = &journal;
  engine().Step();
  engine().Step();
  // In frame 1 the end-of-frame action comes after LateUpdate. The next-frame action waits for
  // frame 2 and runs before that frame's LateUpdate, although both were requested in the same
  // Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"late 1", "end-of-frame 1", "next-frame 2", "late 2"}));
}

// Schedules every timed and frame-bound kind, then takes the scheduler away. The only label
// expected is the one the repeating action wrote inside its call, so nothing pending may survive.
TEST_F(RoutineLoaderTest, EverythingStopsWithTheSchedulersObject) {
  struct Case {
    const char* what;
    bool destroy;
  };
  // The destroying case must come second, because the fixture's pointer cannot be used after it.
  // The first case switches the scheduler back on so that it can be used again.
  for (const Case c : {Case{"deactivated", false}, Case{"destroyed", true}}) {
    runs.clear();
    loader->LoadDelayedAction("d", Note("delayed"), 0.1f);
    loader->LoadDelayedAction(Note("unnamed"), 0.1f);
    loader->LoadRepeatingAction("r", Note("repeating"), 0.1f);
    loader->LoadNextFrameAction(Note("next-frame"));
    loader->LoadEndFrameAction(Note("end-of-frame"));
    if (c.destroy) {
      Destroy(&loader->gameObject());
      engine().FlushDestroys();
    } else {
      loader->gameObject().SetActive(false);
    }
    StepSeconds(1.0f);
    // After a whole second none of the pending actions has run, though each would have been due by
    // then.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"repeating"})) << c.what;
    if (!c.destroy) {
      loader->gameObject().SetActive(true);
      loader->CancelAction("d");           // stale entries are harmless
      loader->CancelRepeatingAction("r");
    }
  }
  EXPECT_EQ(RoutineLoader::Instance(), nullptr);
}

TEST_F(RoutineLoaderTest, AnActionThatReschedulesItsOwnNameStaysCancellable) {
  int runsOfTick = 0;
  std::function<void()> tick = [&] {
    ++runsOfTick;
    // The new request is made while the old action of the same name is still running. When that
    // run ends, it must not remove the entry just stored for its successor, or the name could no
    // longer be cancelled.
    loader->LoadDelayedAction("tick", tick, 0.1f);
  };
  loader->LoadDelayedAction("tick", tick, 0.1f);
  StepSeconds(0.35f);
  // Runs at about 0.1, 0.2 and 0.3 s fit into 0.35 s, and a fourth is then pending under the name.
  EXPECT_EQ(runsOfTick, 3);
  ASSERT_TRUE(loader->runningRoutineDictionary.contains("tick"));
  loader->CancelAction("tick");
  StepSeconds(1.0f);
  EXPECT_EQ(runsOfTick, 3);
}

// A coroutine that writes once before and once after giving up the frame. It keeps only the
// pointer, so the journal has to outlive the second step.
Routine TwoSteps(std::vector<std::string>* journal) {
  journal->push_back("first step");
  co_await NextFrame();
  journal->push_back("second step");
}

TEST_F(RoutineLoaderTest, LoadActionRunsTheFirstStepAtOnce) {
  std::vector<std::string> journal;
  // The code up to the first wait runs inside this call, and the rest is resumed by the next
  // frame.
  loader->LoadAction(TwoSteps(&journal));
  EXPECT_EQ(journal, (std::vector<std::string>{"first step"}));
  engine().Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first step", "second step"}));
}

}  // namespace
}  // namespace cantoss
