// Rigid bodies: drag as documented, force modes, kinematic bodies, constraints, sleep and
// waking, Transform moves, gravity, compound bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

namespace cantoss::physics3d {
namespace {

using namespace scene;

// Checks the motion of bodies against numbers worked out by hand from the 0.02 s step. Steps()
// counts physics steps, for results that depend on an exact number of them; StepSeconds() is used
// where a body only needs time to fall, land or sleep. Tests with Drifting() have no gravity, so
// just the drag, force or torque under test changes the velocity. The others let bodies rest on
// the table or a shelf, and the resting height shows which shape and place the world used.
class RigidbodyTest : public cantoss::testing::EngineTest {
 protected:
  // Runs exactly n physics steps (frames of 1/60 s until the world has stepped n times).
  void Steps(int n) {
    PhysicsWorld& w = PhysicsWorld::Current();
    // A frame of 1/60 s is shorter than a step, so some frames run no step and none runs two;
    // counting frames would give too few steps, while this count cannot overshoot.
    const int64_t target = w.stepCount() + n;
    while (w.stepCount() < target) engine().Step();
  }
};

TEST_F(RigidbodyTest, DragDividesVelocityEveryStep) {
  GameObject& ball = Ball("Ball", {0, 5, 0}, 0.1f);
  Rigidbody& rb = Drifting(ball, {10, 0, 0});
  rb.drag = 2;
  rb.angularDrag = 5;
  rb.SetAngularVelocity({0, 4, 0});
  Steps(1);
  // A step divides by 1 + drag * 0.02: 1.04 for a drag of 2, and 1.1 for an angular drag of 5.
  EXPECT_FLOAT_EQ(rb.velocity().x, 10.0f / 1.04f);
  EXPECT_FLOAT_EQ(rb.angularVelocity().y, 4.0f / 1.1f);
  Steps(49);
  EXPECT_NEAR(rb.velocity().x, 10.0f / std::pow(1.04f, 50.0f), 1e-4f);
  EXPECT_NEAR(rb.angularVelocity().y, 4.0f / std::pow(1.1f, 50.0f), 1e-4f);
  // Huge drag never turns the motion around.
  rb.drag = 1e6f;
  // The divisor becomes 20001, which shrinks the speed but keeps its sign; multiplying by 1 - drag
  // * 0.02 would have reversed it.
  Steps(1);
  EXPECT_GE(rb.velocity().x, 0.0f);
}

// One row of the force mode table, with the velocity expected at two moments.
struct Push {
  const char* name;
  ForceMode mode;
  float atOnce;      // velocity change before any step, for 10 units on a 2 kg body
  float afterStep;   // after one step
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<Push> {};

TEST_P(ForceModeTest, ChangesVelocityAsDocumented) {
  const Push& c = GetParam();
  GameObject& ball = Ball("Ball", {0, 5, 0}, 0.1f);
  Rigidbody& rb = Drifting(ball, {});
  rb.mass = 2;
  Steps(1);
  rb.AddForce({10, 0, 0}, c.mode);
  // Impulse and VelocityChange show in the velocity at once; Force and Acceleration read 0 until a
  // step has applied them.
  EXPECT_FLOAT_EQ(rb.velocity().x, c.atOnce);
  Steps(1);
  EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
}

// Force divides by the mass and lasts one step: 10 / 2 * 0.02 = 0.1. Acceleration leaves the mass
// out: 0.2. Impulse divides by the mass only: 5. VelocityChange uses neither: 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(Push{"Force", ForceMode::Force, 0, 10.0f / 2 * 0.02f},
                                           Push{"Acceleration", ForceMode::Acceleration, 0, 10 * 0.02f},
                                           Push{"Impulse", ForceMode::Impulse, 5, 5},
                                           Push{"VelocityChange", ForceMode::VelocityChange, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, TorqueModes) {
  GameObject& ball = Ball("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& rb = Drifting(ball, {});
  rb.mass = 2;
  Steps(1);
  rb.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(rb.angularVelocity().y, 3.0f);
  // A solid ball: I = 2/5 m r^2 = 0.2; an impulse of 0.2 adds 1 rad/s at the next step.
  rb.AddTorque({0, 0.2f, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb.angularVelocity().y, 4.0f, 1e-3f);
  // Acceleration ignores the inertia: 50 * 0.02 adds 1 rad/s to the 4 already there.
  rb.AddTorque({0, 50, 0}, ForceMode::Acceleration);
  Steps(1);
  EXPECT_NEAR(rb.angularVelocity().y, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndPushWhatTheyMoveInto) {
  // The underside is at 0.26 - 0.25 = 0.01, just above the table, so the two never touch.
  GameObject& pusher = StaticBox("Pusher", {0, 0.26f, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody& kin = BodyOn(pusher);
  kin.isKinematic = true;
  Table();
  GameObject& ball = Ball("Ball", {0, 0.1f, 1.0f}, 0.1f);
  Rigidbody& rb = BodyOn(ball);
  Steps(2);
  kin.AddForce({0, 0, 100}, ForceMode::VelocityChange);
  kin.SetVelocity({0, 0, 5});
  // A velocity set on a kinematic body is not kept, nor is the push before it.
  EXPECT_EQ(kin.velocity(), Vector3::zero());
  Steps(10);
  EXPECT_EQ(pusher.transform().position(), Vector3(0, 0.26f, 0)) << "a kinematic body fell or was pushed";

  // Moved by MovePosition it pushes the ball along at its own speed.
  for (int i = 1; i <= 30; ++i) {
    // 0.04 m in each 0.02 s step is a speed of 2 m/s, and 30 steps end at z = 1.2.
    kin.MovePosition({0, 0.26f, 0.04f * static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().z, 1.2f, 1e-5f);
  // The pusher's front face ends at 1.45, so a ball that started at z = 1 and was pushed is well
  // past 1.3.
  EXPECT_GT(ball.transform().position().z, 1.3f);
  EXPECT_GT(rb.velocity().z, 1.0f);
}

TEST_F(RigidbodyTest, FrozenAxesTakeNoMotion) {
  GameObject& ball = Ball("Ball", {0, 2, 0}, 0.1f);
  Rigidbody& rb = BodyOn(ball);
  // Leaves x and z free, so the push below must still act along x while its y part and gravity do
  // nothing.
  rb.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb.AddForce({1, 5, 0}, ForceMode::VelocityChange);
  rb.AddTorque({3, 3, 3}, ForceMode::VelocityChange);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 2.0f);
  // 1 m/s for 0.5 s, with a slack of one step's travel, 0.02 m.
  EXPECT_NEAR(ball.transform().position().x, 0.5f, 0.02f);
  EXPECT_EQ(rb.angularVelocity(), Vector3::zero());
  EXPECT_TRUE(Quaternion::Angle(ball.transform().rotation(), Quaternion::identity()) < 1e-3f);
}

TEST_F(RigidbodyTest, RestingBodiesSleepAtExactlyZeroAndWakeWhenDisturbed) {
  Table();
  // The underside starts exactly at the table's top, so the box has no fall to recover from before
  // it can sleep.
  GameObject& box = StaticBox("Box", {0, 0.1f, 2}, {0.2f, 0.2f, 0.2f});
  Rigidbody& rb = BodyOn(box);
  StepSeconds(1.0f);
  ASSERT_TRUE(rb.IsSleeping());
  // Exactly zero, not merely small: falling asleep clears what is left of the motion.
  EXPECT_EQ(rb.velocity(), Vector3::zero());
  EXPECT_EQ(rb.angularVelocity(), Vector3::zero());

  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
  StepSeconds(1.0f);
  EXPECT_TRUE(rb.IsSleeping()) << "it fell asleep again";

  // A falling ball wakes it on impact.
  GameObject& ball = Ball("Ball", {0, 1.0f, 2}, 0.05f);
  Rigidbody& falling = BodyOn(ball, 5);
  bool woke = false;
  // Stops at the first frame that finds the box awake, since it could be asleep again later. The
  // ball falls 0.75 m, about 0.4 s, well within the 60 frames.
  for (int i = 0; i < 60 && !woke; ++i) {
    engine().Step();
    woke = !rb.IsSleeping();
  }
  EXPECT_TRUE(woke);
  (void)falling;

  // Sleep() stops it at once; a velocity wakes it.
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_EQ(rb.velocity(), Vector3::zero());
  rb.SetVelocity({1, 0, 0});
  EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(RigidbodyTest, ASleepingBodyFallsWhenItsSupportGoes) {
  GameObject& shelf = StaticBox("Shelf", {0, 1, 0}, {1, 0.1f, 1});
  GameObject& box = StaticBox("Box", {0, 1.15f, 0}, {0.2f, 0.2f, 0.2f});
  Rigidbody& rb = BodyOn(box);
  StepSeconds(1.0f);
  ASSERT_TRUE(rb.IsSleeping());
  // Nothing touches the box itself; losing its support has to wake it. There is no table here, so
  // it falls freely, about 1.2 m in half a second.
  Destroy(&shelf);
  StepSeconds(0.5f);
  EXPECT_LT(box.transform().position().y, 0.5f);
}

TEST_F(RigidbodyTest, ASleepingBodyFollowsItsSupportMovedByTransform) {
  GameObject& shelf = StaticBox("Shelf", {0, 1, 0}, {1, 0.1f, 1});
  GameObject& box = StaticBox("Box", {0, 1.15f, 0}, {0.2f, 0.2f, 0.2f});
  Rigidbody& rb = BodyOn(box);
  StepSeconds(1.0f);
  ASSERT_TRUE(rb.IsSleeping());
  // The shelf's top is now at 0.55, and the box's half height of 0.1 brings its centre to 0.65.
  shelf.transform().SetPosition({0, 0.5f, 0});
  StepSeconds(1.0f);
  EXPECT_NEAR(box.transform().position().y, 0.65f, 0.01f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsAndKeepsTheVelocity) {
  GameObject& ball = Ball("Ball", {0, 0, 0}, 0.1f);
  Rigidbody& rb = Drifting(ball, {1, 0, 0});
  StepSeconds(0.5f);
  ball.transform().SetPosition({0, 10, 0});
  Steps(1);
  EXPECT_NEAR(ball.transform().position().y, 10.0f, 1e-5f);
  // The jump also put x back to 0, so one step at 1 m/s leaves 0.02. The 10 m jump itself must not
  // turn into velocity.
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-5f);
  EXPECT_FLOAT_EQ(rb.velocity().x, 1.0f);
  EXPECT_EQ(rb.position(), ball.transform().position());

  rb.MovePosition({5, 5, 5});
  Steps(1);
  // On a body that is not kinematic, MovePosition places it and the drift goes on from there: 5 +
  // 0.02.
  EXPECT_NEAR(ball.transform().position().x, 5.02f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityIsSettableAndPerBodyOptional) {
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  GameObject& a = Ball("A", {0, 0, 0}, 0.1f);
  Rigidbody& ra = BodyOn(a);
  GameObject& b = Ball("B", {5, 0, 0}, 0.1f);
  Rigidbody& rbB = BodyOn(b);
  rbB.useGravity = false;
  Physics::SetGravity({0, -20, 0});
  // 50 steps make one second, so the speed gained equals the gravity set.
  Steps(50);
  EXPECT_NEAR(ra.velocity().y, -20.0f, 1e-3f);
  EXPECT_EQ(rbB.velocity(), Vector3::zero());
  Physics::SetGravity({2, 0, 0});
  Steps(50);
  EXPECT_NEAR(ra.velocity().x, 2.0f, 1e-3f);
  // Gravity now pulls along x only, and without drag the fall gained before stays as it was.
  EXPECT_NEAR(ra.velocity().y, -20.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyWithoutCollidersStillFalls) {
  GameObject& go = GameObject::Create("Empty");
  Rigidbody& rb = BodyOn(go);
  Steps(50);
  EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
  // One second of free fall is about 4.9 m, so -4 leaves room for the way steps add up.
  EXPECT_LT(go.transform().position().y, -4.0f);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneCompoundBody) {
  Table();
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().SetPosition({0, 1, 3});
  Rigidbody& rb = BodyOn(crate);
  for (float x : {-0.3f, 0.3f}) {
    GameObject& leg = StaticBox("Leg", {}, {0.1f, 0.4f, 0.1f});
    // Keeps the leg's local pose, so the next line places it relative to the crate.
    leg.transform().SetParent(&crate.transform(), false);
    leg.transform().SetLocalPosition({x, 0, 0});
  }
  StepSeconds(2.0f);
  // It lands standing on both legs, as one piece.
  EXPECT_NEAR(crate.transform().position().y, 0.2f, 0.01f);
  EXPECT_LT(Quaternion::Angle(crate.transform().rotation(), Quaternion::identity()), 1.0f);
  for (Transform* leg : crate.transform().children()) {
    // The collider sits on the leg but belongs to the body of its parent.
    EXPECT_EQ(leg->gameObject().GetComponent<Collider>()->attachedRigidbody(), &rb);
    // A leg is 0.4 tall and centred at the crate's height, so both rest at 0.2.
    EXPECT_NEAR(leg->position().y, 0.2f, 0.01f);
  }
  EXPECT_TRUE(rb.IsSleeping());

  // Without the body the legs stay where they are, static.
  rb.SetEnabled(false);
  StepSeconds(0.5f);
  // With the body off, the colliders no longer belong to one; the unchanged height below shows
  // that nothing pulls them down.
  EXPECT_EQ(crate.transform().children()[0]->gameObject().GetComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_NEAR(crate.transform().position().y, 0.2f, 0.01f);
}

TEST_F(RigidbodyTest, ABodyLandsOnAStaticColliderWhereItsTransformMovedIt) {
  GameObject& shelf = StaticBox("Shelf", {0, 3, 0}, {1, 0.1f, 1});
  // Gives the world the shelf at its old height first, so the move below changes a collider it
  // already holds.
  engine().Step();
  shelf.transform().SetPosition({0, 1, 0});
  // Starts between the shelf's old place at 3 and its new one at 1; only a collider that really
  // moved can catch it, at 1.05 + 0.1 = 1.15.
  GameObject& ball = Ball("Ball", {0, 2, 0}, 0.1f);
  BodyOn(ball);
  StepSeconds(1.5f);
  EXPECT_NEAR(ball.transform().position().y, 1.15f, 0.01f);
}

TEST_F(RigidbodyTest, EditedColliderSizesTakeEffect) {
  Table();
  GameObject& box = StaticBox("Box", {0, 0.1f, 2}, {0.2f, 0.2f, 0.2f});
  BodyOn(box);
  StepSeconds(1.0f);
  box.GetComponent<BoxCollider>()->size = {0.2f, 1.0f, 0.2f};
  // The box is now 1 m tall, so it is lifted to leave its underside 0.1 above the table instead of
  // inside it. It should settle at half its height, 0.5.
  box.transform().SetPosition({0, 0.6f, 2});
  StepSeconds(1.0f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
  // Scaling the Transform scales the shape.
  box.transform().SetLocalScale({1, 0.5f, 1});
  // Half the height leaves the underside 0.25 above the table, so the box has to drop again, to
  // 0.25.
  StepSeconds(1.0f);
  EXPECT_NEAR(box.transform().position().y, 0.25f, 0.01f);
}

}  // namespace
}  // namespace cantoss::physics3d
