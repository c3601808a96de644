// Single tweens on the virtual clock (1/60 s a frame): timing, start values read after the
// delay, kills, punches, delayed calls against the time scale, loops, kept-alive restarts,
// destroyed targets, and changes made from inside tween callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace cantoss::tween {
namespace {

// Runs a function in its Update: tweens made in the middle of a frame.
class FrameProbe : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class TweenTest : public testing::EngineTest {
 protected:
  Transform& MakeObject(const char* name, Vector3 localPosition = {}) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetLocalPosition(localPosition);
    return go.transform();
  }
  void Frames(int n) { engine().StepFrames(n); }
};

TEST_F(TweenTest, CountUpEndsOnTheFrameItIsDueAndOnTheExactValue) {
  std::vector<int32_t> steps;
  int completions = 0;
  Tween t = FromTo(100, 135, 0.35f, [&](int32_t v) { steps.push_back(v); }).OnComplete([&] { ++completions; });
  Frames(20);
  ASSERT_EQ(steps.size(), 20u);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(completions, 0);
  Frames(1);  // 21 frames of 1/60 s: 0.35 s
  EXPECT_EQ(steps.back(), 135);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(ActiveCount(), 0);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1], steps[i]);
  // The default ease (OutQuad) runs ahead of a straight line: 10 frames in, 72 % done.
  EXPECT_NEAR(steps[9], 100 + 35 * 0.7256f, 1.0f);
  Frames(5);
  EXPECT_EQ(steps.size(), 21u);
}

TEST_F(TweenTest, ATweenMadeInUpdateStartsThatFrameWithoutAdvancing) {
  Transform& box = MakeObject("box");
  auto& probe = box.gameObject().AddComponent<FrameProbe>();
  Tween t;
  int frameMade = 0;
  probe.onUpdate = [&] {
    if (Time::frameCount() == 5) {
      t = LocalMoveTo(box, {6, 0, 0}, 0.5f).SetEase(Ease::Linear);
      frameMade = static_cast<int>(Time::frameCount());
    }
  };
  Frames(5);
  ASSERT_EQ(frameMade, 5);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(box.localPosition().x, 0.0f);
  Frames(15);  // 0.25 s after it was made
  EXPECT_NEAR(box.localPosition().x, 3.0f, 1e-4f);
  Frames(14);
  EXPECT_TRUE(t.IsActive());
  Frames(1);  // 0.5 s after it was made
  EXPECT_EQ(box.localPosition().x, 6.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StartValueIsReadWhenPlayBeginsAfterTheDelay) {
  Transform& box = MakeObject("box");
  int starts = 0;
  LocalMoveTo(box, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  Frames(15);
  box.SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
  Frames(14);
  EXPECT_EQ(box.localPosition().x, 4.0f);
  EXPECT_EQ(starts, 0);
  Frames(1);  // 0.5 s: play begins from where the box stands now
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(box.localPosition().x, 4.0f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(box.localPosition().x, 7.0f, 1e-3f);
  Frames(30);
  EXPECT_EQ(box.localPosition().x, 10.0f);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
  struct Case {
    bool complete;
    float expectedX;
    int expectedCompletions;
  };
  for (const Case c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
    SCOPED_TRACE(c.complete ? "kill completing" : "kill where it stands");
    Transform& box = MakeObject("box");
    int completions = 0, kills = 0;
    Tween t = LocalMoveTo(box, {10, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completions; })
                  .OnKill([&] { ++kills; });
    Frames(30);
    ASSERT_NEAR(box.localPosition().x, 5.0f, 1e-3f);
    t.Kill(c.complete);
    EXPECT_NEAR(box.localPosition().x, c.expectedX, 1e-3f);
    EXPECT_EQ(completions, c.expectedCompletions);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    const float x = box.localPosition().x;
    Frames(60);
    EXPECT_EQ(box.localPosition().x, x);
    t.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completions, c.expectedCompletions);
    EXPECT_EQ(kills, 1);
  }
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToTheStartValue) {
  struct Case {
    int vibrato;
    float elasticity;
    bool goesBelowStart;
  };
  for (const Case c : {Case{1, 0.0f, false}, Case{1, 1.0f, false}, Case{3, 0.0f, false}, Case{8, 1.0f, true},
                       Case{6, 0.5f, true}}) {
    SCOPED_TRACE("vibrato " + std::to_string(c.vibrato) + ", elasticity " + std::to_string(c.elasticity));
    Transform& box = MakeObject("box");
    box.SetLocalScale({2, 2, 2});
    PunchScale(box, {1, 1, 1}, 0.5f, c.vibrato, c.elasticity);
    float min = 2, max = 2;
    for (int i = 0; i < 29; ++i) {
      Frames(1);
      min = std::min(min, box.localScale().x);
      max = std::max(max, box.localScale().x);
    }
    // The first swing goes out by the whole strength (sampled at frame times).
    EXPECT_GT(max, 2.8f);
    EXPECT_LE(max, 3.0f + 1e-5f);
    if (c.goesBelowStart) {
      EXPECT_LT(min, 1.9f);
    } else {
      EXPECT_GE(min, 2.0f - 1e-6f);
    }
    Frames(1);
    EXPECT_EQ(box.localScale(), Vector3(2, 2, 2));
  }
  // A position punch returns to its start as well.
  Transform& box = MakeObject("box", {1, 2, 3});
  PunchPosition(box, {0, 0.5f, 0}, 0.3f, 6, 1);
  Frames(9);
  EXPECT_NE(box.localPosition(), Vector3(1, 2, 3));
  Frames(9);
  EXPECT_EQ(box.localPosition(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, KeptAliveTweenRestartsFromItsFirstStartValue) {
  Transform& label = MakeObject("label");
  Tween punch = PunchScale(label, {0.125f, 0.125f, 0.125f}, 0.3f, 1, 1).SetAutoKill(false);
  Frames(18);
  EXPECT_TRUE(punch.IsActive());
  EXPECT_TRUE(punch.IsComplete());
  EXPECT_FALSE(punch.IsPlaying());
  EXPECT_EQ(label.localScale(), Vector3::one());
  Frames(10);
  EXPECT_TRUE(punch.IsActive());

  punch.Restart();
  EXPECT_TRUE(punch.IsPlaying());
  Frames(9);
  EXPECT_GT(label.localScale().x, 1.1f);
  // Restarting halfway snaps back to the first start value: no drift, however often.
  punch.Restart();
  EXPECT_EQ(label.localScale(), Vector3::one());
  Frames(9);
  punch.Restart();
  Frames(18);
  EXPECT_EQ(label.localScale(), Vector3::one());
  EXPECT_TRUE(punch.IsComplete());
  punch.Kill();
  EXPECT_FALSE(punch.IsActive());
  punch.Restart();
  EXPECT_FALSE(punch.IsActive());
}

TEST_F(TweenTest, UnscaledDelayedCallFiresAtTimeScaleZeroAndAScaledOneWaits) {
  engine().SetTimeScale(0);
  int unscaledCalls = 0, scaledCalls = 0;
  DelayedCall(1.0f, [&] { ++unscaledCalls; });
  DelayedCall(1.0f, [&] { ++scaledCalls; }, /*ignoreTimeScale=*/false);
  Transform& scaledBox = MakeObject("scaled");
  Transform& unscaledBox = MakeObject("unscaled");
  LocalMoveTo(scaledBox, {1, 0, 0}, 1.0f);
  LocalMoveTo(unscaledBox, {1, 0, 0}, 1.0f).SetUpdate(true);
  Frames(59);
  EXPECT_EQ(unscaledCalls, 0);
  Frames(1);
  EXPECT_EQ(unscaledCalls, 1);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(unscaledBox.localPosition().x, 1.0f);
  EXPECT_EQ(scaledBox.localPosition().x, 0.0f);
  Frames(120);
  EXPECT_EQ(unscaledCalls, 1);
  EXPECT_EQ(scaledCalls, 0);
  engine().SetTimeScale(1);
  Frames(60);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(scaledBox.localPosition().x, 1.0f);
}

TEST_F(TweenTest, DelayedCallCanBeCancelled) {
  int calls = 0;
  Tween call = DelayedCall(0.5f, [&] { ++calls; });
  Frames(10);
  call.Kill();
  Frames(60);
  EXPECT_EQ(calls, 0);
  // A delay of 0 runs in the frame it was asked for.
  DelayedCall(0, [&] { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, YoyoLoopsRunBackWithTheEaseMirroredInTime) {
  float value = 0;
  int steps = 0, completions = 0;
  To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
      .SetEase(Ease::InQuad)
      .SetLoops(3, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completions; });
  Frames(15);
  EXPECT_NEAR(value, 0.0625f, 1e-4f);  // forward, a quarter in
  Frames(45);
  EXPECT_NEAR(value, 1.0f, 1e-4f);
  EXPECT_EQ(steps, 1);
  Frames(15);
  EXPECT_NEAR(value, 0.5625f, 1e-4f);  // backward, a quarter in: the curve read from its end
  Frames(45);
  EXPECT_NEAR(value, 0.0f, 1e-4f);
  EXPECT_EQ(steps, 2);
  Frames(59);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(value, 1.0f);  // an odd number of loops ends on the end value
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LoopsRestartOrRunWithoutEnd) {
  float restarting = 0, endless = 0;
  Tween a = To([&] { return restarting; }, [&](float v) { restarting = v; }, 1.0f, 0.5f)
                .SetEase(Ease::Linear)
                .SetLoops(2, LoopType::Restart);
  Tween b = To([&] { return endless; }, [&](float v) { endless = v; }, 1.0f, 0.5f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
  EXPECT_EQ(b.Duration(), -1.0f);
  Frames(45);  // second loop, halfway: back from the start value
  EXPECT_NEAR(restarting, 0.5f, 1e-3f);
  EXPECT_NEAR(endless, 0.5f, 1e-3f);
  Frames(15);
  EXPECT_EQ(restarting, 1.0f);
  EXPECT_FALSE(a.IsActive());
  Frames(600);
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.CompletedLoops(), 22);
  // Completing a tween without end finishes the loop it is in (forward here).
  Frames(15);
  b.Complete();
  EXPECT_EQ(endless, 1.0f);
  EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
  Transform& box = MakeObject("box");
  int completions = 0, kills = 0;
  MoveTo(box, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  // A closure that would touch freed memory if the tween ever ran it after the destroy.
  Transform* raw = &box;
  To([raw] { return raw->localScale().x; }, [raw](float s) { raw->SetLocalScale({s, s, s}); }, 3.0f, 1.0f)
      .SetTarget(&box.gameObject());
  Frames(10);
  EXPECT_EQ(ActiveCount(), 2);
  Destroy(&box.gameObject());
  Frames(1);
  EXPECT_EQ(ActiveCount(), 0);
  Frames(120);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, ChangesMadeInsideCallbacksAreSafe) {
  float a = 0, b = 0, c = 0, d = 0;
  Tween tb, td;
  int updatesOfB = 0;
  // a's first update kills b (which runs after it) and itself.
  Tween ta = To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
  ta.OnUpdate([&] {
    if (a > 0) {
      tb.Kill();
      ta.Kill();
    }
  });
  tb = To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnUpdate([&] { ++updatesOfB; });
  // c's completion makes d, which starts in the same pass without advancing.
  To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 0.1f).OnComplete([&] {
    td = To([&] { return d; }, [&](float v) { d = v; }, 1.0f, 0.1f).SetEase(Ease::Linear);
  });
  Frames(1);  // the frame a and b first advance
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(updatesOfB, 0);
  Frames(5);
  EXPECT_EQ(c, 1.0f);
  ASSERT_TRUE(td.IsActive());
  EXPECT_EQ(d, 0.0f);
  Frames(3);
  EXPECT_NEAR(d, 0.5f, 1e-4f);

  // A tween that restarts itself on completion loops by hand; one that kills everything.
  int rounds = 0;
  float e = 0;
  Tween te = To([&] { return e; }, [&](float v) { e = v; }, 1.0f, 0.1f).SetAutoKill(false);
  te.OnComplete([&] {
    if (++rounds < 3) te.Restart();
  });
  Frames(30);
  EXPECT_EQ(rounds, 3);
  EXPECT_TRUE(te.IsComplete());
  DelayedCall(0, [] { KillAll(); });
  Frames(1);
  EXPECT_EQ(ActiveCount(), 0);

  // A tween that snaps itself to its end from its own update (Complete runs its updates).
  float f = 0;
  int fCompletions = 0;
  Tween tf = To([&] { return f; }, [&](float v) { f = v; }, 1.0f, 1.0f);
  tf.OnUpdate([&] {
    if (f > 0) tf.Kill(/*complete=*/true);
  }).OnComplete([&] { ++fCompletions; });
  Frames(2);
  EXPECT_EQ(f, 1.0f);
  EXPECT_FALSE(tf.IsActive());
  EXPECT_EQ(fCompletions, 1);
}

TEST_F(TweenTest, PausePlayTimeScaleAndGoto) {
  Transform& box = MakeObject("box");
  Tween t = LocalMoveTo(box, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(15);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(30);
  EXPECT_NEAR(box.localPosition().x, 0.25f, 1e-4f);
  t.TogglePause();
  EXPECT_TRUE(t.IsPlaying());
  t.SetTimeScale(3);
  Frames(10);  // 10 frames at 3x: 0.5 s of the tween
  EXPECT_NEAR(box.localPosition().x, 0.75f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-4f);
  // Goto jumps silently and pauses unless asked to play.
  int completions = 0;
  t.OnComplete([&] { ++completions; });
  t.Goto(0.1f);
  EXPECT_NEAR(box.localPosition().x, 0.1f, 1e-5f);
  EXPECT_FALSE(t.IsPlaying());
  Frames(5);
  EXPECT_NEAR(box.localPosition().x, 0.1f, 1e-5f);
  t.Goto(0.2f, /*andPlay=*/true);
  Frames(1);
  EXPECT_NEAR(box.localPosition().x, 0.25f, 1e-4f);
  t.Goto(5.0f);  // past the end: completes
  EXPECT_EQ(box.localPosition().x, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RotationColourAndRelativeTweens) {
  Transform& box = MakeObject("box");
  LocalRotateTo(box, Vector3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
  Transform& mover = MakeObject("mover", {1, 1, 1});
  LocalMoveTo(mover, {2, 0, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
  Color tint(1, 0, 0, 1);
  To([&] { return tint; }, [&](Color c) { tint = c; }, Color(0, 0, 1, 0), 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(Quaternion::Angle(box.localRotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
  EXPECT_NEAR(mover.localPosition().x, 2.0f, 1e-3f);
  EXPECT_NEAR(tint.r, 0.5f, 1e-3f);
  EXPECT_NEAR(tint.b, 0.5f, 1e-3f);
  EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(Quaternion::Angle(box.localRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
  EXPECT_EQ(mover.localPosition(), Vector3(3, 1, 1));
  EXPECT_EQ(tint, Color(0, 0, 1, 0));
}

// A component with a colour, as images and materials have.
class Tinted : public Component {
 public:
  Color color = Color::white();
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
};

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
  GameObject& go = GameObject::Create("tinted");
  Tinted& tinted = go.AddComponent<Tinted>();
  tinted.color = Color(1, 0.5f, 0.25f, 1);
  FadeTo(tinted, &Tinted::GetColor, &Tinted::SetColor, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  tinted.color.r = 0;  // someone else tints it meanwhile; the fade keeps that
  Frames(30);
  EXPECT_EQ(tinted.color, Color(0, 0.5f, 0.25f, 0));
}

// What a UI module's rect transform and canvas group look like to the tween library.
class FakeRect : public Component {
 public:
  const Vector2& anchoredPosition() const { return _anchored; }
  void SetAnchoredPosition(const Vector2& p) { _anchored = p; }
  float alpha() const { return _alpha; }
  void SetAlpha(float a) { _alpha = a; }

 private:
  Vector2 _anchored;
  float _alpha = 1;
};

// The one-line shortcuts other modules add.
Tween AnchorMoveTo(FakeRect& r, Vector2 end, float seconds) {
  return To(r, &FakeRect::anchoredPosition, &FakeRect::SetAnchoredPosition, end, seconds);
}
Tween AlphaTo(FakeRect& r, float alpha, float seconds) { return To(r, &FakeRect::alpha, &FakeRect::SetAlpha, alpha, seconds); }

TEST_F(TweenTest, ModulesAddShortcutsThroughMemberFunctions) {
  GameObject& go = GameObject::Create("bill");
  FakeRect& rect = go.AddComponent<FakeRect>();
  AnchorMoveTo(rect, {100, -50}, 0.5f).SetEase(Ease::InCirc);
  AlphaTo(rect, 0.0f, 0.25f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(rect.alpha(), 0.0f, 1e-5f);
  // InCirc halfway: 1 - sqrt(1 - 0.25).
  EXPECT_NEAR(rect.anchoredPosition().x, 100 * 0.133975f, 1e-3f);
  Frames(15);
  EXPECT_EQ(rect.anchoredPosition(), Vector2(100, -50));
  Punch(rect, &FakeRect::anchoredPosition, &FakeRect::SetAnchoredPosition, Vector2(0, 8), 0.25f, 3, 1);
  Frames(2);
  EXPECT_GT(rect.anchoredPosition().y, -50 + 4.0f);
  Frames(13);
  EXPECT_EQ(rect.anchoredPosition(), Vector2(100, -50));
  // The rect goes, and with it every tween on it.
  AlphaTo(rect, 1.0f, 1.0f);
  Destroy(&go);
  Frames(2);
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, ControlsByTargetAndId) {
  Transform& a = MakeObject("a");
  Transform& b = MakeObject("b");
  LocalMoveTo(a, {1, 0, 0}, 1.0f);
  ScaleTo(a, 2.0f, 1.0f);
  LocalMoveTo(b, {1, 0, 0}, 1.0f).SetId("slide");
  DelayedCall(5.0f, [] {}).SetId("slide");
  Frames(10);
  EXPECT_TRUE(IsTweening(a));
  EXPECT_EQ(Pause(a), 2);
  EXPECT_FALSE(IsTweening(a));
  EXPECT_TRUE(IsTweening(a, /*alsoPaused=*/true));
  EXPECT_EQ(Complete(a), 2);
  EXPECT_EQ(a.localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(a.localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(IsTweening(a, true));
  EXPECT_EQ(Kill("slide"), 2);
  EXPECT_EQ(Kill("slide"), 0);
  EXPECT_EQ(ActiveCount(), 0);
  EXPECT_LT(b.localPosition().x, 1.0f);
}

TEST_F(TweenTest, SceneChangeKillsTweensOfTheSceneItLeaves) {
  Transform& kept = MakeObject("kept");
  engine().DontDestroyOnLoad(kept.gameObject());
  Transform& gone = MakeObject("gone");
  Tween onKept = LocalMoveTo(kept, {1, 0, 0}, 1.0f);
  Tween onGone = LocalMoveTo(gone, {1, 0, 0}, 1.0f);
  int calls = 0;
  Tween untargeted = DelayedCall(0.5f, [&] { ++calls; });
  Frames(5);
  LoadScene(R"({"objects": []})");
  EXPECT_TRUE(onKept.IsActive());
  EXPECT_FALSE(onGone.IsActive());
  EXPECT_FALSE(untargeted.IsActive());
  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(kept.localPosition().x, 1.0f);
}

TEST_F(TweenTest, HandlesOutliveTheirTweensAndTheirEngine) {
  Tween empty;
  empty.Kill(true);
  empty.Restart();
  EXPECT_FALSE(empty.IsActive());
  EXPECT_EQ(empty.Duration(), 0.0f);
  float v = 0;
  Tween t = To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  EXPECT_TRUE(t.IsActive());
  // A new engine (the next test case, a restart of the program) knows nothing of it,
  // even when its own first tween takes the same slot.
  TearDown();
  SetUp();
  float w = 0;
  Tween fresh = To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(t.IsActive());
  t.Complete();
  EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace cantoss::tween
