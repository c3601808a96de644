// Solid contacts: enter once with contacts and velocities seen from each side, stay while
// resting, exit when parted; and the world's point and touching queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/ContactRecorder.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace cantoss::physics2d {
namespace {

using testing::ContactJournal;
using testing::ContactRecorder;
using Lines = std::vector<std::string>;

// Drops a ball onto fixed ground and checks what each side is told about the contact, then what
// point queries find. Recorders on both objects write to one shared journal, and Take hands over
// the lines gathered so far, so each phase of a test reads only its own events. The tests step
// until the first line appears, or for a set time, before reading. The ground has no body, which
// is why its side of a collision carries a null one.
class CollisionTest : public cantoss::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is shared by all tests and outlives each scene, so old lines would otherwise be
    // taken for this test's events.
    ContactJournal::Get().Reset();
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition(Vector3(0, -0.5f, 0));
    groundCollider = &ground.AddComponent<BoxCollider2D>();
    groundCollider->size = Vector2(20, 1);
    ground.AddComponent<ContactRecorder>().label = "ground";

    GameObject& ball = GameObject::Create("Ball");
    // The ground's top is at y = 0 and the ball's lowest point at 2 - 0.5 = 1.5, so it falls 1.5 m
    // before they meet.
    ball.transform().SetPosition(Vector3(0, 2, 0));
    body = &ball.AddComponent<Rigidbody2D>();
    ballCollider = &ball.AddComponent<CircleCollider2D>();
    ballCollider->radius = 0.5f;
    ball.AddComponent<ContactRecorder>().label = "ball";
  }
  ContactJournal& journal() { return ContactJournal::Get(); }

  BoxCollider2D* groundCollider = nullptr;
  CircleCollider2D* ballCollider = nullptr;
  Rigidbody2D* body = nullptr;
};

TEST_F(CollisionTest, ALandingIsOneEnterSeenFromBothSidesThenStays) {
  Collision2D ballSide;
  std::vector<ContactPoint2D> ballContacts;
  // Stop at the first enter the ball hears, to look at it while it is fresh.
  engine().StepUntil([&] { return !journal().lines.empty(); }, 120);
  ASSERT_EQ(journal().Take(), (Lines{"ground hit Ball", "ball hit Ground"}));
  // The ball's line came last, so lastEnter holds the ball's view: collider is the thing it hit,
  // otherCollider its own.
  ballSide = journal().lastEnter;
  ballContacts = journal().lastEnterContacts;

  EXPECT_EQ(ballSide.collider, groundCollider);
  EXPECT_EQ(ballSide.otherCollider, ballCollider);
  EXPECT_EQ(ballSide.rigidbody, nullptr);
  EXPECT_EQ(ballSide.otherRigidbody, body);
  EXPECT_EQ(ballSide.gameObject, &groundCollider->gameObject());
  // A fall of 1.5 m ends at about 5.4 m/s, so 3 leaves a wide margin.
  EXPECT_GT(ballSide.relativeVelocity.y, 3.0f);  // the ground comes up at the falling ball
  ASSERT_FALSE(ballContacts.empty());
  EXPECT_NEAR(ballContacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(ballContacts[0].point.y, 0.0f, 0.05f);
  EXPECT_TRUE(ballCollider->IsTouching(*groundCollider));

  StepSeconds(1.0f);
  EXPECT_TRUE(journal().Take().empty());
  // One second holds about 50 physics steps, and a resting ball is told of nearly each one.
  EXPECT_GT(journal().stays["ball"], 40);

  // Lifted off: one exit each.
  body->SetPosition(Vector2(0, 5));
  StepSeconds(0.05f);
  EXPECT_EQ(journal().Take(), (Lines{"ground parted Ball", "ball parted Ground"}));
  EXPECT_FALSE(ballCollider->IsTouching(*groundCollider));
}

TEST_F(CollisionTest, ABallTurnedIntoATriggerPassesThroughAndIsToldSo) {
  engine().StepUntil([&] { return !journal().lines.empty(); }, 120);
  journal().Take();
  ballCollider->isTrigger = true;
  StepSeconds(0.05f);
  // The order matters: both sides hear the solid contact end before the trigger contact begins.
  EXPECT_EQ(journal().Take(), (Lines{"ground parted Ball", "ball parted Ground", "ground enter Ball", "ball enter Ground"}));
  StepSeconds(1.0f);
  // The ground's underside is at -1, so a centre below -1.5 means that the whole ball has passed
  // through.
  EXPECT_LT(body->position().y, -1.5f);
}

TEST_F(CollisionTest, PointQueriesSeeTheSceneAsItStands) {
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(0, 2.2f)), ballCollider);
  body->transform().SetPosition(Vector3(5, 5, 0));  // not yet stepped
  // The query must take in the moved Transform by itself, as no step has run since the move.
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(0, 2.2f)), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(5, 5.3f)), ballCollider);
  EXPECT_EQ(Physics2D::OverlapPoint(Vector2(3, -0.5f)), groundCollider);
  const std::vector<Collider2D*> all = Physics2D::OverlapPointAll(Vector2(5, -0.2f));
  EXPECT_EQ(all, std::vector<Collider2D*>{groundCollider});
  // Disabling also counts at once: the same point found the ground a moment ago.
  groundCollider->SetEnabled(false);
  EXPECT_TRUE(Physics2D::OverlapPointAll(Vector2(3, -0.5f)).empty());
}

TEST_F(CollisionTest, GravityIsTheWorldsToChange) {
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  // Gravity is removed before the first step, so the ball has no speed yet and must hang at its
  // starting height.
  Physics2D::SetGravity(Vector2(0, 0));
  StepSeconds(0.5f);
  EXPECT_NEAR(body->position().y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace cantoss::physics2d
