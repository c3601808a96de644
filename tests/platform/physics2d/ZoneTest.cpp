// Trigger zones of the kinds the ball scenes use, written the way game code writes them:
// a zone that switches the entering ball off from inside its hook, one that changes a
// body's gravity and drag, one that pushes every step, and a pointer-style drag of a frozen
// body with a relative joint.
#include <gtest/gtest.h>

#include "platform/engine/Registration.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/ContactRecorder.h"
#include "platform/physics2d/RelativeJoint2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace cantoss::physics2d {
namespace {

using testing::ContactJournal;
using testing::ContactRecorder;
using Lines = std::vector<std::string>;

// Switches off the object above the collider that entered (a pooled ball's root).
class SwitchOffZone : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    if (Transform* parent = other.transform().parent()) parent->gameObject().SetActive(false);
  }
};

class GravityZone : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    if (Rigidbody2D* rb = other.attachedRigidbody()) {
      rb->gravityScale = 0.05f;
      rb->drag = 5.0f;
    }
  }
  void OnTriggerExit2D(Collider2D& other) override {
    if (Rigidbody2D* rb = other.attachedRigidbody()) rb->gravityScale = 1.0f;
  }
};

class PushZone : public Component {
 public:
  void OnTriggerStay2D(Collider2D& other) override {
    if (Rigidbody2D* rb = other.attachedRigidbody()) rb->AddForce(Vector2(0, 1) * 50.0f * rb->mass / 30.0f);
  }
};

// Holds a frozen body at a target each physics step and turns it, the joint following.
class Dragger : public Component {
 public:
  Vector2 target;
  float degrees = 0;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody2D>();
    rb->constraints = RigidbodyConstraints2D::FreezeAll;
    rb->SetPosition(target);
    GetComponent<RelativeJoint2D>()->angularOffset = degrees * Mathf::Deg2Rad;
    rb->SetRotation(-degrees);
  }
};

class ZoneTest : public cantoss::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ContactJournal::Get().Reset();
  }
  template <class Zone>
  GameObject& MakeZone(Vector2 at, Vector2 size) {
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().SetPosition(Vector3(at.x, at.y, 0));
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = true;
    zone.AddComponent<Zone>();
    zone.AddComponent<ContactRecorder>().label = "zone";
    return zone;
  }
  // A pooled-ball shape: the body on the root, the collider on a child.
  Rigidbody2D& MakeBall(Vector2 at) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(Vector3(at.x, at.y, 0));
    auto& rb = ball.AddComponent<Rigidbody2D>();
    GameObject& part = GameObject::Create("BallPart", &ball.transform());
    part.AddComponent<CircleCollider2D>().radius = 0.25f;
    return rb;
  }
};

TEST_F(ZoneTest, AZoneThatSwitchesTheBallOffInsideItsHookGetsItsExitAndANewPassLater) {
  MakeZone<SwitchOffZone>(Vector2(0, 0), Vector2(4, 1));
  Rigidbody2D& ball = MakeBall(Vector2(0, 2));
  StepSeconds(1.0f);
  EXPECT_FALSE(ball.gameObject().activeSelf());
  EXPECT_EQ(ContactJournal::Get().Take(), (Lines{"zone enter BallPart", "zone exit BallPart"}));

  // Back from the pool, above the zone again.
  ball.transform().SetPosition(Vector3(0, 2, 0));
  ball.SetVelocity(Vector2::zero());
  ball.gameObject().SetActive(true);
  StepSeconds(1.0f);
  EXPECT_FALSE(ball.gameObject().activeSelf());
  EXPECT_EQ(ContactJournal::Get().Take(), (Lines{"zone enter BallPart", "zone exit BallPart"}));
}

TEST_F(ZoneTest, AGravityZoneSlowsTheBallAndLeavingKeepsTheDrag) {
  MakeZone<GravityZone>(Vector2(0, -1), Vector2(4, 2));
  Rigidbody2D& ball = MakeBall(Vector2(0, 1));
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(ball.gravityScale, 0.05f);
  EXPECT_FLOAT_EQ(ball.drag, 5.0f);
  EXPECT_GT(ball.velocity().y, -1.0f);  // crawling
  ball.SetPosition(Vector2(10, 0));
  StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(ball.gravityScale, 1.0f);
  EXPECT_FLOAT_EQ(ball.drag, 5.0f);
}

TEST_F(ZoneTest, APushZoneAddsItsForceEveryStepWhateverTheMass) {
  MakeZone<PushZone>(Vector2(0, 0), Vector2(40, 40));
  Rigidbody2D& ball = MakeBall(Vector2(0, 0));
  ball.gravityScale = 0;
  ball.mass = 2;
  StepSeconds(0.1f);  // in the zone, the first pushes given
  const float before = ball.velocity().y;
  const int64_t steps = 25;
  for (int i = 0; i < 30; ++i) engine().Step();  // 30 frames: 25 steps
  // 50 * 2 / 30 N on 2 kg: 1/0.6 m/s^2, 0.0333 m/s a step.
  EXPECT_NEAR(ball.velocity().y - before, static_cast<float>(steps) * (50.0f / 30.0f) * 0.02f, 0.04f);
}

TEST_F(ZoneTest, AFrozenBodyIsPlacedAndTurnedByHandEachStep) {
  GameObject& go = GameObject::Create("Handle");
  auto& rb = go.AddComponent<Rigidbody2D>();
  go.AddComponent<CircleCollider2D>();
  go.AddComponent<RelativeJoint2D>();
  auto& drag = go.AddComponent<Dragger>();
  drag.target = Vector2(1.5f, 2.5f);
  drag.degrees = 30;
  StepSeconds(0.5f);
  EXPECT_EQ(rb.position(), Vector2(1.5f, 2.5f));
  EXPECT_NEAR(rb.rotation(), -30.0f, 1e-3f);
  EXPECT_NEAR(go.transform().position().y, 2.5f, 1e-5f);
  EXPECT_NEAR(go.GetComponent<RelativeJoint2D>()->angularOffset, 30.0f * Mathf::Deg2Rad, 1e-6f);

  // Let go: the constraints cleared, the joint turns the body to its offset.
  go.GetComponent<Dragger>()->SetEnabled(false);
  rb.constraints = RigidbodyConstraints2D::None;
  StepSeconds(2.0f);
  EXPECT_NEAR(rb.rotation(), 30.0f, 1.0f);
}

}  // namespace
}  // namespace cantoss::physics2d
