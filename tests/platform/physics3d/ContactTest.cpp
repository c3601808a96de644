// Trigger and collision hooks: once per overlap, on every component of both objects, exits
// when an overlap ends however it ends, no tunnelling for continuous bodies, layers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsTestScene.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

namespace cantoss::physics3d {
namespace {

using namespace scene;

// Steps small 3D scenes and checks what the recorders on the objects involved heard of triggers
// and collisions. Two parameterized suites run one body of checks over a table, one for passes
// through a thin gate and one for the ways an overlap can end; the single tests cover solid hits,
// who is told, layers and hooks that change the world. Each test reads the recorder of the side it
// asks about, and the counts add up over the whole test, so a return to the gate shows as a second
// enter.
class ContactTest : public cantoss::testing::EngineTest {};

// --- one pass through a thin trigger ----------------------------------------

struct Pass {
  const char* name;
  float speed;      // m/s along +z
  bool continuous;
  bool can;         // a can sliding on the table instead of a floating ball
  // The same number is checked four times, as enters and exits on the gate and on the mover, so a
  // hook told to one side only fails the case.
  int expected;     // enters (and exits) on each side
};

class TriggerPassTest : public cantoss::testing::EngineTest, public ::testing::WithParamInterface<Pass> {};

TEST_P(TriggerPassTest, EntersAndExitsOncePerPass) {
  const Pass& c = GetParam();
  GameObject* mover = nullptr;
  if (c.can) {
    Table();
    mover = &Can("Can", {0, 0.06f, 0}, false);
    // The can has friction and drag to overcome on the table, so it gets a speed of its own.
    BodyOn(*mover, 0.3f, c.continuous).SetVelocity({0, 0, c.speed});
  } else {
    mover = &Ball("Ball", {0, 0.5f, 0}, 0.05f);
    Drifting(*mover, {0, 0, c.speed}, c.continuous);
  }
  // 1 cm thick, across the whole path.
  GameObject& gate = StaticBox("Gate", {0, 0.025f, 1.0f}, {2, c.can ? 0.05f : 2.0f, 0.01f}, true);
  ContactRecorder& gateHeard = Recorder(gate);
  ContactRecorder& moverHeard = Recorder(*mover);

  StepSeconds(2.0f);
  // Without this check the case that expects 0 enters would also pass if the mover had never
  // reached the gate.
  EXPECT_GT(mover->transform().position().z, 1.1f) << "never got past the gate";
  const std::string who = mover->name();
  EXPECT_EQ(gateHeard.Count("TriggerEnter " + who), c.expected);
  EXPECT_EQ(gateHeard.Count("TriggerExit " + who), c.expected);
  EXPECT_EQ(moverHeard.Count("TriggerEnter Gate"), c.expected);
  EXPECT_EQ(moverHeard.Count("TriggerExit Gate"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Passes, TriggerPassTest,
                         ::testing::Values(Pass{"SlowDiscrete", 1, false, false, 1},
                                           Pass{"FastContinuous", 30, true, false, 1},
                                           // Without a sweep, 60 cm steps jump over 1 cm.
                                           Pass{"FastDiscreteJumpsOver", 30, false, false, 0},
                                           Pass{"FastCanOnTable", 6, true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- no tunnelling through thin solids --------------------------------------------

TEST_F(ContactTest, ContinuousBodyStopsAtAThinWallThatADiscreteOneJumps) {
  // Both runs share one world, so the second is built 10 m to the side, clear of the first wall
  // and ball.
  for (bool continuous : {true, false}) {
    SCOPED_TRACE(continuous ? "continuous" : "discrete");
    StaticBox(continuous ? "Wall" : "OtherWall", {continuous ? 0.0f : 10.0f, 0.5f, 1.0f}, {2, 2, 0.01f});
    GameObject& ball = Ball("Ball", {continuous ? 0.0f : 10.0f, 0.5f, 0}, 0.05f);
    Drifting(ball, {0, 0, 30}, continuous);
    StepSeconds(0.5f);
    if (continuous) {
      EXPECT_LT(ball.transform().position().z, 1.0f);
    } else {
      // The discrete ball's centre lands at 0.6 and then 1.2, so no step finds it touching the
      // wall at z = 1.
      EXPECT_GT(ball.transform().position().z, 1.0f);
    }
  }
}

// --- exits however an overlap ends ---------------------------------------------------

TEST_F(ContactTest, ExitFiresWhenTheBodyIsDestroyedInside) {
  for (bool asleep : {true, false}) {
    SCOPED_TRACE(asleep ? "asleep" : "moving");
    GameObject& gate = StaticBox("Gate", {asleep ? 0.0f : 20.0f, 0, 0}, {2, 2, 2}, true);
    ContactRecorder& heard = Recorder(gate);
    GameObject& ball = Ball("Ball", {asleep ? 0.0f : 19.5f, 0, 0}, 0.1f);
    // The moving ball covers 0.2 m in the second that follows, from x = 19.5 to 19.7, and the gate
    // spans 19 to 21, so it is still inside when destroyed.
    Rigidbody& rb = Drifting(ball, {asleep ? 0.0f : 0.2f, 0, 0});
    StepSeconds(1.0f);
    ASSERT_EQ(heard.Count("TriggerEnter Ball"), 1);
    // Confirms that the two runs differ as meant: a sleeping body's pair has to be ended by its
    // destruction as well.
    EXPECT_EQ(rb.IsSleeping(), asleep);
    Destroy(&ball);
    engine().Step();
    EXPECT_EQ(heard.Count("TriggerExit Ball"), 1);
    StepSeconds(0.5f);
    // One enter and one exit are all the gate may have heard, so a repeated or late hook shows up
    // here.
    EXPECT_EQ(heard.heard.size(), 2u);
    EXPECT_EQ(PhysicsWorld::Current().pairCount(), 0);
  }
}

struct Leave {
  const char* name;
  void (*leave)(GameObject& ball, Collider& collider);
  void (*back)(GameObject& ball, Collider& collider);  // nullptr: it does not come back
  // False when leaving switches off the ball's whole object, since its recorder goes inactive with
  // it.
  bool ballHearsExit;
};

class LeaveTest : public cantoss::testing::EngineTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveTest, ExitOnBothSidesStillThereAndEnterAgainOnReturn) {
  const Leave& c = GetParam();
  GameObject& gate = StaticBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
  ContactRecorder& gateHeard = Recorder(gate);
  GameObject& ball = Ball("Ball", {0, 0, 0}, 0.1f);
  Drifting(ball, {});
  ContactRecorder& ballHeard = Recorder(ball);
  StepSeconds(0.2f);
  ASSERT_EQ(gateHeard.Count("TriggerEnter Ball"), 1);

  c.leave(ball, *ball.GetComponent<Collider>());
  StepSeconds(0.2f);
  EXPECT_EQ(gateHeard.Count("TriggerExit Ball"), 1);
  EXPECT_EQ(ballHeard.Count("TriggerExit Gate"), c.ballHearsExit ? 1 : 0);
  // A destroyed collider cannot be brought back, so that case ends with the exit.
  if (c.back == nullptr) return;
  c.back(ball, *ball.GetComponent<Collider>());
  StepSeconds(0.2f);
  // The recorder was not cleared: two enters against one exit mean that the second pass has begun
  // and is still open.
  EXPECT_EQ(gateHeard.Count("TriggerEnter Ball"), 2);
  EXPECT_EQ(gateHeard.Count("TriggerExit Ball"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        Leave{"ColliderDisabled", [](GameObject&, Collider& c) { c.SetEnabled(false); },
              [](GameObject&, Collider& c) { c.SetEnabled(true); }, true},
        Leave{"ObjectDeactivated", [](GameObject& g, Collider&) { g.SetActive(false); },
              [](GameObject& g, Collider&) { g.SetActive(true); }, false},
        Leave{"ColliderDestroyed", [](GameObject&, Collider& c) { Destroy(&c); }, nullptr, true},
        // Without its body the collider is static, and static ones do not meet triggers.
        Leave{"RigidbodyDisabled", [](GameObject& g, Collider&) { g.GetComponent<Rigidbody>()->SetEnabled(false); },
              [](GameObject& g, Collider&) { g.GetComponent<Rigidbody>()->SetEnabled(true); }, true},
        Leave{"MovedAway", [](GameObject& g, Collider&) { g.transform().SetPosition({5, 0, 0}); },
              [](GameObject& g, Collider&) { g.transform().SetPosition({0, 0, 0}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- collisions ----------------------------------------------------------------------

TEST_F(ContactTest, CollisionReportsTheImpactOnBothSides) {
  GameObject& table = Table();
  ContactRecorder& tableHeard = Recorder(table);
  GameObject& ball = Ball("Ball", {0, 1.0f, 3}, 0.1f);
  Rigidbody& rb = BodyOn(ball);
  ContactRecorder& ballHeard = Recorder(ball);
  StepSeconds(1.0f);

  ASSERT_EQ(ballHeard.Count("CollisionEnter Table"), 1);
  ASSERT_EQ(tableHeard.Count("CollisionEnter Ball"), 1);
  const Collision& hit = ballHeard.collisions[0];
  EXPECT_EQ(hit.collider, table.GetComponent<Collider>());
  EXPECT_EQ(hit.gameObject, &table);
  // The table has a collider but no body, so the ball's side gets a null rigidbody here. Hooks
  // must check it before use.
  EXPECT_EQ(hit.rigidbody, nullptr);
  // Falling 0.9 m: about 4.2 m/s, and the table comes up at the ball.
  EXPECT_NEAR(hit.relativeVelocity.y, 4.2f, 0.3f);
  // The relative velocity is seen from the side that hears it, so the same impact reads about +4.2
  // for the ball and -4.2 for the table.
  EXPECT_LT(tableHeard.collisions[0].relativeVelocity.y, -3.9f);
  EXPECT_EQ(tableHeard.collisions[0].rigidbody, &rb);
  ASSERT_FALSE(ballHeard.firstContacts.empty());
  // Normals point towards the hearer: up for the ball, and down for the table below.
  EXPECT_NEAR(ballHeard.firstContacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(ballHeard.firstContacts[0].point.y, 0.0f, 0.02f);
  EXPECT_EQ(ballHeard.firstContacts[0].otherCollider, table.GetComponent<Collider>());
  ASSERT_FALSE(tableHeard.firstContacts.empty());
  EXPECT_NEAR(tableHeard.firstContacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_GT(ballHeard.stays, 0);

  // Asleep on the table: the pair goes on quietly.
  ASSERT_TRUE(rb.IsSleeping());
  // The body sleeps by now, so stays must stop growing, although the pair is still open and no
  // exit has been told.
  const int stays = ballHeard.stays;
  StepSeconds(0.5f);
  EXPECT_EQ(ballHeard.stays, stays);

  ball.transform().SetPosition({0, 2, 3});
  engine().Step();
  // A frame is shorter than a physics step, so a single frame may run none; two frames hold at
  // least one, which finds the ball gone.
  engine().Step();
  EXPECT_EQ(ballHeard.Count("CollisionExit Table"), 1);
  EXPECT_EQ(tableHeard.Count("CollisionExit Ball"), 1);
  // Still one enter: from 2 m up the ball has not had time to land again.
  EXPECT_EQ(ballHeard.Count("CollisionEnter Table"), 1);
}

// --- who hears -------------------------------------------------------------------

TEST_F(ContactTest, EveryComponentOfBothObjectsAndTheBodysObjectHear) {
  GameObject& gate = StaticBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
  ContactRecorder& gateHeard = Recorder(gate);
  GameObject& crate = GameObject::Create("Crate");
  // The crate has a body but no collider of its own; only the lid below it can overlap the gate.
  Rigidbody& rb = Drifting(crate, {});
  ContactRecorder& first = Recorder(crate);
  ContactRecorder& disabled = Recorder(crate);
  disabled.SetEnabled(false);
  GameObject& lid = GameObject::Create("Lid", &crate.transform());
  lid.transform().SetLocalPosition({0, 0.2f, 0});
  auto& lidBox = lid.AddComponent<BoxCollider>();
  lidBox.size = {0.2f, 0.05f, 0.2f};
  ContactRecorder& lidHeard = Recorder(lid);
  StepSeconds(0.1f);

  EXPECT_EQ(gateHeard.Count("TriggerEnter Lid"), 1);
  // The gate is handed the collider that overlaps, on the child, and reaches the crate's body
  // through attachedRigidbody.
  ASSERT_EQ(gateHeard.lastOther, &lidBox);
  EXPECT_EQ(gateHeard.lastOther->attachedRigidbody(), &rb);
  for (ContactRecorder* r : {&first, &disabled, &lidHeard}) EXPECT_EQ(r->Count("TriggerEnter Gate"), 1);
}

TEST_F(ContactTest, IgnoredLayersNeitherCollideNorTrigger) {
  GameObject& table = Table();
  table.SetLayer(8);
  GameObject& gate = StaticBox("Gate", {0, 0.5f, 3}, {1, 0.2f, 1}, true);
  gate.SetLayer(8);
  ContactRecorder& gateHeard = Recorder(gate);
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, since ignoring a pair holds in both directions.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));

  GameObject& ghost = Ball("Ghost", {0, 1, 3}, 0.1f);
  ghost.SetLayer(9);
  BodyOn(ghost);
  GameObject& solid = Ball("Solid", {0.5f, 1, 3}, 0.1f);
  BodyOn(solid);
  StepSeconds(1.0f);
  // In one second it falls almost 5 m, well past the table's top at y = 0.
  EXPECT_LT(ghost.transform().position().y, -1.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.1f, 0.01f);
  EXPECT_EQ(gateHeard.Count("TriggerEnter Ghost"), 0);
  // The solid ball starts above the gate's edge at x = 0.5 and still overlaps it on the way down.
  // Its enter shows that the gate works, so the ghost's 0 comes from the layers.
  EXPECT_EQ(gateHeard.Count("TriggerEnter Solid"), 1);
}

TEST_F(ContactTest, TriggersNeedABodyOnOneSide) {
  GameObject& gate = StaticBox("Gate", {0, 0, 1}, {2, 2, 0.2f}, true);
  ContactRecorder& heard = Recorder(gate);
  GameObject& pusher = Ball("Pusher", {0, 0, 0}, 0.1f);
  auto& rb = BodyOn(pusher);
  rb.isKinematic = true;
  // The wall is moved through its transform alongside the pusher and overlaps the gate too, but
  // neither of them has a body, so their overlap must go unreported.
  GameObject& wall = StaticBox("Wall", {1, 0, 0}, {0.2f, 0.2f, 0.2f});
  engine().Step();
  // Forty moves of 0.05 m carry both from z = 0 to 2, right through the gate at 0.9 to 1.1.
  for (int i = 1; i <= 40; ++i) {
    rb.MovePosition({0, 0, 0.05f * static_cast<float>(i)});
    wall.transform().SetPosition({1, 0, 0.05f * static_cast<float>(i)});
    // Two frames per move give every target at least one physics step before the next MovePosition
    // replaces it.
    engine().StepFrames(2);
  }
  EXPECT_EQ(heard.Count("TriggerEnter Pusher"), 1);
  EXPECT_EQ(heard.Count("TriggerExit Pusher"), 1);
  EXPECT_EQ(heard.heard.size(), 2u) << "the static wall was reported too";
}

// --- hooks that change the world ---------------------------------------------------

class DisableOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

class ThrowOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(ContactTest, AHookThatDisablesTheOtherGetsItsExitAndNothingMore) {
  GameObject& gate = StaticBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
  ContactRecorder& gateHeard = Recorder(gate);
  // Added after the recorder, so the recorder hears the enter before this hook disables the ball's
  // collider.
  gate.AddComponent<DisableOnEnter>();
  GameObject& ball = Ball("Ball", {0, 0, 0}, 0.1f);
  Drifting(ball, {});
  ContactRecorder& ballHeard = Recorder(ball);
  StepSeconds(0.5f);
  // The exit is told to the gate, which had its enter, and half a second of further steps adds
  // nothing.
  EXPECT_EQ(gateHeard.heard, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  // The ball's side never heard the enter, so it hears no exit either.
  EXPECT_TRUE(ballHeard.heard.empty());
  EXPECT_EQ(PhysicsWorld::Current().pairCount(), 0);
}

TEST_F(ContactTest, AThrowingHookIsLoggedAndTheOthersStillHear) {
  GameObject& gate = StaticBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
  // Added before the recorder, so it throws first and the recorder hears the enter only if the
  // exception is caught for each component.
  gate.AddComponent<ThrowOnEnter>();
  ContactRecorder& heard = Recorder(gate);
  GameObject& ball = Ball("Ball", {0, 0, 0}, 0.1f);
  Drifting(ball, {});
  StepSeconds(0.1f);
  EXPECT_TRUE(log().Contains("Exception in OnTriggerEnter of 'Gate': boom"));
  EXPECT_EQ(heard.Count("TriggerEnter Ball"), 1);
}

}  // namespace
}  // namespace cantoss::physics3d
