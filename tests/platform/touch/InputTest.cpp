// Fingers from pointer calls and synthetic scripts: their frames, positions, taps and
// swipes, the order of the input events, the user-interface hook and gesture maths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/touch/Input.h"
#include "platform/touch/SyntheticFinger.h"
#include "support/EngineFixture.h"

namespace cantoss::touch {
namespace {

// Drives pointer input one engine frame at a time and checks the fingers and events that come out.
// Pointer calls and SyntheticFinger scripts queue input, a step of the engine applies it, and the
// listeners set up here write each event into a shared journal as a short word such as "down0".
// Tests compare that journal with the expected order, then read positions and flags from the
// fingers. Calls made before a step therefore show nothing until the step has run.
class InputTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input& in = Input::Current();
    in.onFingerDown.AddListener([this](Finger* f) { Note("down", f); });
    in.onFingerUpdate.AddListener([this](Finger* f) { Note("update", f); });
    in.onFingerUp.AddListener([this](Finger* f) { Note("up", f); });
    in.onFingerTap.AddListener([this](Finger* f) { Note("tap", f); });
    in.onFingerSwipe.AddListener([this](Finger* f) { Note("swipe", f); });
    // Carries the number of fingers still held rather than an index, so "gesture2" means two
    // fingers; a finger lifted in this frame is no longer counted.
    in.onGesture.AddListener([this](const std::vector<Finger*>& fs) { journal.push_back("gesture" + std::to_string(fs.size())); });
    // Fires last and even in a frame without fingers, so "end" marks the frame boundaries when one
    // Take() covers several steps.
    in.onUpdate.AddListener([this] { journal.push_back("end"); });
  }
  void Note(const char* what, const Finger* f) { journal.push_back(std::string(what) + std::to_string(f->index())); }
  // Empties the journal as it returns it, so each expectation sees only the events since the
  // previous call.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
};

TEST_F(InputTest, AFingerLivesFromItsDownFrameToTheFrameAfterItsUp) {
  Input::PointerDown(0, {100, 200});
  EXPECT_EQ(Input::Current().FindFinger(0), nullptr) << "applied at the next frame's start";
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"down0", "update0", "gesture1", "end"}));
  Finger* f = Input::Current().FindFinger(0);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->down() && f->isDown());
  EXPECT_TRUE(Input::Current().anyFingerWentDown() && Input::Current().anyFingerDown());
  EXPECT_EQ(f->startScreenPosition(), Vector2(100, 200));
  // On its down frame a finger has no earlier position to differ from, so the delta is zero. A
  // jump here would be read as a drag.
  EXPECT_EQ(f->screenDelta(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(f->age(), 0);

  Input::PointerMove(0, {110, 190});
  Input::PointerMove(0, {130, 260});  // several moves in a frame: the last one counts
  engine().Step();
  EXPECT_FALSE(f->down());
  EXPECT_FALSE(Input::Current().anyFingerWentDown());
  EXPECT_EQ(f->lastScreenPosition(), Vector2(100, 200));
  EXPECT_EQ(f->screenPosition(), Vector2(130, 260));
  EXPECT_EQ(f->screenDelta(), Vector2(30, 60));
  EXPECT_NEAR(f->age(), 1.0f / 60, 1e-6f);
  Take();

  engine().StepFrames(20);  // held past the tap time
  Input::PointerUp(0);
  engine().Step();
  EXPECT_EQ(Take().back(), "end");
  EXPECT_TRUE(f->up());
  EXPECT_FALSE(f->isDown());
  EXPECT_FALSE(f->tap() || f->swipe()) << "a long press is neither";
  EXPECT_FALSE(Input::Current().anyFingerDown());

  // The reference does not keep the finger alive: it turns false once the finger is removed. The
  // raw pointer f must not be used after the next step.
  const Ref<Finger> kept(f);
  engine().Step();
  EXPECT_FALSE(kept) << "gone the frame after its up";
  EXPECT_TRUE(Input::Current().fingers().empty());
}

TEST_F(InputTest, QuickPressesAreTapsOrSwipesByHowFarTheyMoved) {
  struct Case {
    // Every case starts at (500, 500). The small move covers 50 units (40 across, 30 up) and still
    // counts as a tap, while the long one covers 150 and becomes a swipe. The slow case does not
    // move, so only its duration rules out a tap.
    const char* what;
    Vector2 to;
    int heldFrames;
    const char* event;  // "" for neither
  };
  const Case cases[] = {
      {"still", {500, 500}, 3, "tap"},
      {"small move", {540, 530}, 3, "tap"},
      {"long move", {500, 650}, 3, "swipe"},
      {"slow", {500, 500}, 30, ""},
  };
  for (const Case& c : cases) {
    SyntheticFinger finger(3);
    // The move uses up one of the held frames, hence the minus one; heldFrames must be at least 1.
    finger.Press({500, 500}).MoveTo(c.to, 1).Hold(c.heldFrames - 1).Release();
    engine().StepUntil([&] { return finger.done(); }, 100);
    const std::vector<std::string> events = Take();
    const bool tapped = std::find(events.begin(), events.end(), "tap3") != events.end();
    const bool swiped = std::find(events.begin(), events.end(), "swipe3") != events.end();
    EXPECT_EQ(tapped, std::string(c.event) == "tap") << c.what;
    EXPECT_EQ(swiped, std::string(c.event) == "swipe") << c.what;
    // The lifted finger still exists in its up frame. One more step removes it, so the next case
    // can press index 3 afresh.
    engine().Step();
  }
}

// A finger takes at most one press or lift per frame, and what is left waits in order. The three
// calls here spread over three frames: down, up with its tap, then the second down at (20, 20).
TEST_F(InputTest, DownAndUpBetweenTwoFramesStillGiveOneDownFrame) {
  Input::PointerDown(0, {10, 10});
  Input::PointerUp(0);
  Input::PointerDown(0, {20, 20});  // a second click before the frame: waits its turn
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"down0", "update0", "gesture1", "end"}));
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"update0", "up0", "tap0", "end"}));
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"down0", "update0", "gesture1", "end"}));
  EXPECT_EQ(Input::Current().FindFinger(0)->startScreenPosition(), Vector2(20, 20));
}

TEST_F(InputTest, StrayCallsAreIgnored) {
  Input::PointerMove(0, {5, 5});  // a hovering mouse
  Input::PointerUp(4);            // never went down
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"end"}));
  Input::PointerDown(1, {1, 1});
  engine().Step();
  // The finger is already held, so no second "down1" appears and the start stays at (1, 1).
  Input::PointerDown(1, {2, 2});  // repeated down: only the position moves
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"down1", "update1", "gesture1", "end", "update1", "gesture1", "end"}));
  EXPECT_EQ(Input::Current().FindFinger(1)->startScreenPosition(), Vector2(1, 1));
  EXPECT_EQ(Input::Current().FindFinger(1)->screenPosition(), Vector2(2, 2));
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndCancelLiftsThemAll) {
  Input::PointerDown(2, {0, 0});
  Input::PointerDown(1, {50, 0});
  engine().Step();
  // Events follow the order of pressing, not the index: finger 2 went down first and comes first.
  EXPECT_EQ(Take(), (std::vector<std::string>{"down2", "down1", "update2", "update1", "gesture2", "end"}));
  Input::PointerDown(0, {0, 50});
  Input::PointerCancelAll();  // the window lost focus: the waiting down goes up too
  engine().Step();
  // Finger 0 gets its down frame before the cancel can lift it, so it alone remains in the gesture
  // and goes up one frame later. Lifted fingers still get their update before their up.
  EXPECT_EQ(Take(), (std::vector<std::string>{"down0", "update2", "update1", "update0", "up2", "up1", "gesture1", "end"}))
      << "lifted, but a cancel is never a tap";
  engine().Step();
  EXPECT_FALSE(Input::Current().anyFingerDown());
  EXPECT_EQ(Take(), (std::vector<std::string>{"update0", "up0", "end"}));
}

TEST_F(InputTest, FingersThatStartOverBlockingUiAreMarked) {
  // Screen y grows upwards, so values above 1700 lie at the top.
  Input::Current().SetPointerOverUiTest([](Vector2 p) { return p.y > 1700; });  // a top bar
  Input::PointerDown(0, {500, 1800});
  Input::PointerDown(1, {500, 900});
  engine().Step();
  Finger* overUi = Input::Current().FindFinger(0);
  Finger* inWorld = Input::Current().FindFinger(1);
  EXPECT_TRUE(overUi->startedOverGui());
  EXPECT_TRUE(overUi->isOverGui());
  EXPECT_FALSE(inWorld->startedOverGui());
  Input::PointerMove(0, {500, 100});
  engine().Step();
  EXPECT_TRUE(overUi->startedOverGui()) << "where it started is what counts";
  EXPECT_FALSE(overUi->isOverGui());
  // Passing true leaves out fingers that started over the interface, even after they have moved
  // off it, so a drag begun on a button never turns into a drag in the world.
  EXPECT_EQ(Input::Current().GetFingers(true), std::vector<Finger*>{inWorld});
  EXPECT_EQ(Input::Current().GetFingers(false).size(), 2u);
}

TEST_F(InputTest, SyntheticScriptsPlayOneStepPerFrame) {
  SyntheticFinger finger(7);
  const Vector2 path[] = {{100, 100}, {100, 300}, {300, 300}};
  finger.Press({100, 0}).MoveAlong(path, 5).MoveTo({300, 0}, 3).Release();
  // Press and release take a frame each, on top of the 5 and 3 frames of movement.
  EXPECT_EQ(finger.pendingFrames(), 1 + 5 + 3 + 1);
  std::vector<Vector2> seen;
  while (!finger.done()) {
    engine().Step();
    seen.push_back(finger.finger()->screenPosition());
  }
  // Path length 500 in 5 steps of 100, then 300 down in 3 steps.
  const std::vector<Vector2> expected = {{100, 0},   {100, 100}, {100, 200}, {100, 300}, {200, 300},
                                         {300, 300}, {300, 200}, {300, 100}, {300, 0},   {300, 0}};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(Vector2::Approximately(seen[i], expected[i], 1e-3f)) << i << ": " << seen[i];
  EXPECT_TRUE(finger.finger()->up());
}

// Both fingers stay opposite each other about (500, 1000): one goes from left to top, the other
// from right to bottom. Their moves of (100, 100) and (-100, -100) cancel, so the twist is 90
// degrees while the shared delta stays zero.
TEST_F(InputTest, TwistIsTheTurnAboutTheCentreClockwisePositive) {
  SyntheticFinger a(1), b(2);
  a.Press({400, 1000}).MoveTo({500, 1100});  // a quarter turn about (500, 1000)...
  b.Press({600, 1000}).MoveTo({500, 900});   // ...clockwise on screen
  float twist = 0;
  Vector2 delta;
  Input::Current().onGesture.AddListener([&](const std::vector<Finger*>& fs) {
    twist = Input::GetTwistDegrees(fs);
    delta = Input::GetScreenDelta(fs);
  });
  engine().Step();
  EXPECT_FLOAT_EQ(twist, 0);
  engine().Step();
  EXPECT_NEAR(twist, 90, 1e-3f);
  EXPECT_TRUE(Vector2::Approximately(delta, {0, 0}, 1e-3f));
  // Without fingers there is no centre to average, so callers get zero and need not check for an
  // empty list first.
  EXPECT_EQ(Input::GetTwistDegrees({}), 0);
  EXPECT_EQ(Input::GetScreenCenter({}), Vector2(0, 0));
}

}  // namespace
}  // namespace cantoss::touch
