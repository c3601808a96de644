// Picking objects up by finger and dragging them over a plane: a synthetic finger goes the
// way a person's would, through the main camera, a physics ray and the touch components.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/camera/CameraRig.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/touch/AxisConstraint.h"
#include "platform/touch/DragUpdater.h"
#include "platform/touch/FingerSelector.h"
#include "platform/touch/Input.h"
#include "platform/touch/RigidbodyChaser.h"
#include "platform/touch/SyntheticFinger.h"
#include "platform/touch/TouchPlane.h"
#include "support/EngineFixture.h"

namespace cantoss::touch {
namespace {

// The camera 10 m above the origin looking straight down (screen up is world +z), a drag
// plane one metre up, a selector, and a unit box prize standing on the ground at the origin.
class SelectionTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera::CameraRig::Main().SetPose({0, 10, 0}, Quaternion::Euler(90, 0, 0));
    plane = &GameObject::Create("Over Table Plane").AddComponent<TouchPlane>();
    plane->transform().SetPosition({0, 1, 0});
    selector = &GameObject::Create("Selector").AddComponent<FingerSelector>();
    // The selector and the selectables write to one journal, so the tests can check the order
    // between their events as well as the events themselves.
    selector->onSelected.AddListener([this](FingerSelectable* s) { journal.push_back("selector.selected " + s->gameObject().name()); });
    selector->onDeselected.AddListener([this](FingerSelectable* s) { journal.push_back("selector.deselected " + s->gameObject().name()); });
    selector->onNothing.AddListener([this](Finger*) { journal.push_back("selector.nothing"); });
    // Comes after the plane is created, because MakePrize hands `plane` to the DragUpdater. The
    // centre at 0.5 puts the unit box's top face at y = 1.
    prize = &MakePrize("Prize", {0, 0.5f, 0});
  }

  // `at` is the centre of the box. Each entry starts with the object's name, so several prizes can
  // share the journal, and an event without a finger is written as -1.
  FingerSelectable& MakePrize(const std::string& name, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    go.AddComponent<physics3d::BoxCollider>();
    auto& s = go.AddComponent<FingerSelectable>();
    s.onSelected.AddListener([this, &go](Finger* f) { journal.push_back(go.name() + ".selected by " + std::to_string(f ? f->index() : -1)); });
    s.onSelectedFingerUp.AddListener([this, &go](Finger*) { journal.push_back(go.name() + ".finger up"); });
    s.onDeselected.AddListener([this, &go] { journal.push_back(go.name() + ".deselected"); });
    go.AddComponent<DragUpdater>().SetPlane(plane);
    return s;
  }

  // The view is in perspective, so the height of the point matters away from the centre: the ray
  // through (2, 1, 3) reaches the ground at about (2.22, 0, 3.33). Drag targets are therefore
  // given at the height of the drag plane.
  static Vector2 ScreenOf(Vector3 world) { return camera::CameraRig::Main().WorldToScreenPoint(world).xy(); }
  // Runs frames until the finger has played all its queued moves, 500 at most. ASSERT_TRUE returns
  // from this helper only, so after a timeout the calling test still runs on.
  void Play(SyntheticFinger& f) { ASSERT_TRUE(engine().StepUntil([&] { return f.done(); }, 500)); }
  // Empties the journal as it returns it, so each check sees just the events since the last call.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  Vector3 PrizePosition() const { return prize->transform().position(); }

  TouchPlane* plane = nullptr;
  FingerSelector* selector = nullptr;
  FingerSelectable* prize = nullptr;
  std::vector<std::string> journal;
};

TEST_F(SelectionTest, ASyntheticDragSelectsThePrizeAndMovesItOnThePlane) {
  SyntheticFinger finger;
  finger.Press(ScreenOf({0, 1, 0}));
  // A single frame covers both the selection and the first drag update: the prize has already
  // risen from y = 0.5 to 1 when it is checked.
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Prize.selected by 0", "selector.selected Prize"}));
  EXPECT_TRUE(prize->isSelected());
  EXPECT_EQ(prize->selectedBy(), selector);
  EXPECT_TRUE(Vector3::Approximately(PrizePosition(), {0, 1, 0}, 1e-3f)) << "lifted onto the plane under the finger";

  finger.MoveTo(ScreenOf({2, 1, 3}), 10);
  // Steps frame by frame instead of using Play, so that a point off the plane halfway through the
  // move would show up too.
  for (int i = 1; i <= 10; ++i) {
    engine().Step();
    EXPECT_NEAR(PrizePosition().y, 1.0f, 1e-3f) << "stays on the plane, frame " << i;
  }
  EXPECT_TRUE(Vector3::Approximately(PrizePosition(), {2, 1, 3}, 1e-3f)) << PrizePosition();

  finger.Release();
  Play(finger);
  // The selectable hears of the finger going up before it is deselected, and the selector reports
  // last.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Prize.finger up", "Prize.deselected", "selector.deselected Prize"}));
  EXPECT_FALSE(prize->isSelected());
  // Goes down on empty ground, away from the prize at (2, 1, 3). The selector reports nothing
  // found once, on the press; the move and the release add no entry.
  finger.Press(ScreenOf({-3, 1, -3})).MoveTo(ScreenOf({-4, 1, -3}), 3).Release();
  Play(finger);
  EXPECT_TRUE(Vector3::Approximately(PrizePosition(), {2, 1, 3}, 1e-3f)) << "not held: does not follow other fingers";
  EXPECT_EQ(Take(), (std::vector<std::string>{"selector.nothing"}));
}

TEST_F(SelectionTest, AChasedBodyFollowsTheFingerAndDropsWhereItIsLetGo) {
  GameObject& ground = GameObject::Create("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  // One metre thick and centred at -0.5, so its top is at y = 0 and a resting unit box has its
  // centre at 0.5.
  ground.AddComponent<physics3d::BoxCollider>().size = {20, 1, 20};
  plane->transform().SetPosition({0, 1.5f, 0});
  prize->gameObject().AddComponent<physics3d::Rigidbody>();
  auto& chaser = prize->gameObject().AddComponent<RigidbodyChaser>();

  SyntheticFinger finger;
  // The target is at 1.5, the height the plane was just moved to. The hold gives the body time to
  // close the gap to the finger, and the tolerance is wider than for a plain drag because physics
  // moves it.
  finger.Press(ScreenOf({0, 1, 0})).MoveTo(ScreenOf({2, 1.5f, 3}), 20).Hold(10);
  Play(finger);
  EXPECT_TRUE(chaser.isChasing());
  EXPECT_TRUE(Vector3::Approximately(PrizePosition(), {2, 1.5f, 3}, 0.02f)) << PrizePosition();

  finger.Release();
  Play(finger);
  EXPECT_FALSE(chaser.isChasing());
  // The fall is one metre, from 1.5 to 0.5, which takes under half a second in normal gravity; the
  // rest is for settling. Unchanged x and z show that the body keeps no sideways speed.
  StepSeconds(1.5f);
  EXPECT_TRUE(Vector3::Approximately(PrizePosition(), {2, 0.5f, 3}, 0.03f)) << "dropped straight down: " << PrizePosition();
}

TEST_F(SelectionTest, AxisConstraintsLimitTheDraggedMotion) {
  struct Case {
    const char* what;
    Axis axis;
    float minimum, maximum;
    Vector3 expected;
  };
  // Every case makes the same drag to (2, 1, 3), so the expected point differs from that in the
  // constrained axis alone.
  const Case cases[] = {
      {"x within one metre", Axis::X, -1, 1, {1, 1, 3}},
      {"z pinned, limits either way round", Axis::Z, 0.5f, 0.5f, {2, 1, 0.5f}},
      {"y raised above the plane", Axis::Y, 1.25f, 2, {2, 1.25f, 3}},
  };
  for (const Case& c : cases) {
    auto& constraint = prize->gameObject().AddComponent<AxisConstraint>();
    constraint.axis = c.axis;
    constraint.minimum = c.maximum;  // given the wrong way round on purpose
    constraint.maximum = c.minimum;
    // The last case left the prize where its drag ended; the next press goes down at the origin
    // and has to find it there.
    prize->transform().SetPosition({0, 0.5f, 0});
    SyntheticFinger finger;
    finger.Press(ScreenOf({0, 1, 0})).MoveTo(ScreenOf({2, 1, 3}), 4).Release();
    Play(finger);
    EXPECT_TRUE(Vector3::Approximately(PrizePosition(), c.expected, 1e-3f)) << c.what << ": " << PrizePosition();
    // The constraint must be gone before the next case adds its own, or the x limit of 1 would
    // still hold when x = 2 is expected.
    Destroy(&constraint);
    engine().Step();
  }
}

TEST_F(SelectionTest, WhatStandsInFrontDecidesAndTriggersAreSeenThrough) {
  GameObject& lid = GameObject::Create("Glass lid");  // a trigger volume over the prize
  // The unit box fills y = 2.5 to 3.5, between the camera and the prize. The first tap lifts the
  // prize to the plane, but its top is then at 1.5 and still under the lid.
  lid.transform().SetPosition({0, 3, 0});
  lid.AddComponent<physics3d::BoxCollider>().isTrigger = true;
  SyntheticFinger finger;
  finger.Tap(ScreenOf({0, 1, 0}));
  Play(finger);
  EXPECT_EQ(Take().front(), "Prize.selected by 0") << "through the trigger";

  lid.GetComponent<physics3d::BoxCollider>()->isTrigger = false;  // now a solid lid
  // The ray now ends at the lid, which has no FingerSelectable, and the selector does not look
  // further down for the prize.
  finger.Tap(ScreenOf({0, 1, 0}));
  Play(finger);
  EXPECT_EQ(Take(), (std::vector<std::string>{"selector.nothing"}));
  EXPECT_EQ(selector->FindSelectable(ScreenOf({0, 1, 0})), nullptr);
}

// Two beads 5 cm across (about 9 pixels on the 1080 x 1920 headless screen) lie 0.4 m
// apart; the pick radius is 0.04 of the screen's shorter side, about 43 pixels.
TEST_F(SelectionTest, ATolerantPickTakesTheNearestSelectableWithinItsRadiusAndStaysBlind) {
  const auto bead = [&](const std::string& name, Vector3 at) -> FingerSelectable& {
    FingerSelectable& s = MakePrize(name, at);
    s.GetComponent<physics3d::BoxCollider>()->size = {0.05f, 0.05f, 0.05f};
    return s;
  };
  FingerSelectable& left = bead("Left bead", {3, 0.025f, 0});
  FingerSelectable& right = bead("Right bead", {3.4f, 0.025f, 0});
  const Vector2 at = ScreenOf({3, 0.025f, 0});
  const float gap = ScreenOf({3.4f, 0.025f, 0}).x - at.x;
  // Keeps the two "nearer" cases clear: 25 pixels from one bead is then more than 35 from the
  // other.
  ASSERT_GT(gap, 60.0f);
  struct Case {
    const char* what;
    float pickRadius;
    Vector2 offset;  // pixels from the left bead
    FingerSelectable* expected;
  };
  // With a plain ray, 20 pixels off misses a bead that reaches less than 5 from its centre. The
  // diagonal offset is about 35 pixels long, within the radius of 43, while 60 is beyond it.
  const Case cases[] = {
      {"on it, plain ray", 0.0f, {0, 0}, &left},
      {"beside it, plain ray", 0.0f, {0, 20}, nullptr},
      {"beside it", 0.04f, {0, 20}, &left},
      {"diagonally off", 0.04f, {-25, -25}, &left},
      {"past the radius", 0.04f, {0, -60}, nullptr},
      {"nearer the right one", 0.04f, {gap - 25, 0}, &right},
      {"nearer the left one", 0.04f, {25, 0}, &left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    selector->pickRadius = c.pickRadius;
    // Asks the selector directly without a finger, so nothing gets selected or dragged and the
    // beads stay in place from case to case.
    EXPECT_EQ(selector->FindSelectable(at + c.offset), c.expected);
  }

  // The rays around the finger are as blind as its centre one: a solid lid hides the bead.
  GameObject& lid = GameObject::Create("Lid");
  // Nearer the camera axis than the beads, because the rays slant outwards: at y = 2 those to x =
  // 3 and 3.4 pass x = 2.4 and 2.7, well inside the lid's 1.6 to 3.6.
  lid.transform().SetPosition({2.6f, 2, 0});
  lid.AddComponent<physics3d::BoxCollider>().size = {2, 0.1f, 2};
  selector->pickRadius = 0.04f;
  EXPECT_EQ(selector->FindSelectable(at + Vector2(0, 20)), nullptr);
}

TEST_F(SelectionTest, AColliderBelowTheSelectableSelectsIt) {
  GameObject& can = GameObject::Create("Can");
  can.transform().SetPosition({3, 0, 0});
  GameObject& body = GameObject::Create("Body", &can.transform());
  // The collider is on the child and the FingerSelectable on its parent, so the selector has to
  // search upwards from what the ray hit.
  body.transform().SetLocalPosition({0, 0.5f, 0});
  body.AddComponent<physics3d::BoxCollider>();
  auto& selectable = can.AddComponent<FingerSelectable>();
  EXPECT_EQ(selector->FindSelectable(ScreenOf({3, 1, 0})), &selectable);
}

TEST_F(SelectionTest, FingersStartedOverBlockingUiSelectNothing) {
  // Reports UI at every position. The journal then stays empty, without even "selector.nothing": a
  // finger that began over UI is ignored, not treated as a miss.
  Input::Current().SetPointerOverUiTest([](Vector2) { return true; });
  SyntheticFinger finger;
  finger.Press(ScreenOf({0, 1, 0})).MoveTo(ScreenOf({2, 1, 3}), 3).Release();
  Play(finger);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(PrizePosition(), Vector3(0, 0.5f, 0));
}

TEST_F(SelectionTest, ASelectorSwitchedOffSelectsNothingButStillReportsTheLetGo) {
  SyntheticFinger finger;
  finger.Press(ScreenOf({0, 1, 0}));
  Play(finger);
  // The finger is still down here. Its release must go through the usual sequence, finger up and
  // then deselected, although the selector is inactive; the tap afterwards adds no entry at all.
  selector->gameObject().SetActive(false);  // as the match does when the can is thrown
  finger.Release();
  Play(finger);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Prize.selected by 0", "selector.selected Prize", "Prize.finger up",
                                              "Prize.deselected", "selector.deselected Prize"}));
  finger.Tap(ScreenOf({0, 1, 0}));
  Play(finger);
  EXPECT_TRUE(Take().empty());
}

TEST_F(SelectionTest, AtTheLimitTheOldestSelectionIsLetGoFirst) {
  selector->maxSelectables = 1;
  MakePrize("Second", {3, 0.5f, 0});
  SyntheticFinger first(1), second(2);
  first.Press(ScreenOf({0, 1, 0}));
  Play(first);
  second.Press(ScreenOf({3, 1, 0}));
  Play(second);
  // The old selection is let go completely before the new one starts, so the limit of 1 is not
  // exceeded in between. Prize gets no "finger up", since the first finger is still down.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Prize.selected by 1", "selector.selected Prize", "Prize.deselected",
                                              "selector.deselected Prize", "Second.selected by 2", "selector.selected Second"}));
  ASSERT_EQ(selector->selectables().size(), 1u);
  EXPECT_EQ(selector->selectables()[0]->gameObject().name(), "Second");
}

TEST_F(SelectionTest, DisablingOrDeselectingAHeldObjectLetsItGoOnce) {
  SyntheticFinger finger;
  finger.Press(ScreenOf({0, 1, 0}));
  Play(finger);
  Take();
  prize->SetEnabled(false);  // as a prize slot does when it takes the prize
  // Disabling has already let the prize go, so this second request must not add another pair of
  // events.
  prize->Deselect();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Prize.deselected", "selector.deselected Prize"}));
  // The same finger moves on and lifts, but its selection has ended: no "finger up" arrives, and
  // the prize stays at (0, 1, 0), where the press had lifted it.
  finger.MoveTo(ScreenOf({2, 1, 3}), 3).Release();
  Play(finger);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(Vector3::Approximately(PrizePosition(), {0, 1, 0}, 1e-3f)) << "no longer dragged";
}

TEST_F(SelectionTest, TouchComponentsAuthoredInSceneData) {
  // "@plane" refers to the object whose id is "plane". The limits come from different components:
  // clampX belongs to the plane, the offset to the DragUpdater and the z range to the
  // AxisConstraint.
  LoadScene(R"({"objects": [
    {"name": "Scene Selector", "components": [{"type": "FingerSelector", "maxSelectables": 1, "hitTriggers": false}]},
    {"id": "plane", "name": "Scene Plane", "position": [0, 2, 0],
     "components": [{"type": "TouchPlane", "clampX": true, "minX": -0.5, "maxX": 0.5}]},
    {"id": "box", "name": "Boxed", "position": [-4, 0.5, 0],
     "components": [{"type": "BoxCollider"}, {"type": "FingerSelectable", "deselectOnUp": true},
                    {"type": "DragUpdater", "plane": "@plane", "offset": [0, 0.25, 0]},
                    {"type": "AxisConstraint", "axis": "Z", "minimum": -1, "maximum": 1}]}
  ]})");
  SyntheticFinger finger;
  // The finger ends over (3, 2, 3) on the plane. The plane limits x to 0.5, the offset raises y to
  // 2.25 and the constraint holds z at 1, which gives the expected (0.5, 2.25, 1).
  finger.Press(ScreenOf({-4, 1, 0})).MoveTo(ScreenOf({3, 2, 3}), 4).Release();
  Play(finger);
  GameObject* boxed = engine().Find("Boxed");
  ASSERT_NE(boxed, nullptr);
  EXPECT_TRUE(Vector3::Approximately(boxed->transform().position(), {0.5f, 2.25f, 1}, 1e-3f)) << boxed->transform().position();
}

}  // namespace
}  // namespace cantoss::touch
