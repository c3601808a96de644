// The relative joint: it holds its body at the angular and linear offset from the connected
// body (or the world), within its force and torque, and only while both bodies are there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/RelativeJoint2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace cantoss::physics2d {
namespace {

constexpr float kRadToDeg = 57.2957795f;

class JointTest : public cantoss::testing::EngineTest {
 protected:
  Rigidbody2D& MakeBody(const std::string& name, Vector2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(Vector3(at.x, at.y, 0));
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.bodyType = type;
    go.AddComponent<BoxCollider2D>().size = Vector2(0.5f, 0.5f);
    return rb;
  }
};

TEST_F(JointTest, HoldsItsAngularOffsetFromTheConnectedBodyOrTheWorld) {
  struct Case {
    const char* what;
    bool connected;          // to a body, or to the world
    float connectedDegrees;  // that body's own turn
    float connectedSpin;     // degrees per second of a kinematic connected body
    float offset;            // radians
    float maxTorque;
    float expectedDegrees;   // the held body's angle after two seconds
  };
  const Case cases[] = {
      {"the world", false, 0, 0, 0.5f, 10000, 0.5f * kRadToDeg},
      {"a turned static body", true, 30, 0, 0.25f, 10000, 30 + 0.25f * kRadToDeg},
      {"a spinning kinematic body", true, 0, 45, -0.5f, 10000, 90 - 0.5f * kRadToDeg},
      {"no torque to turn with", false, 0, 0, 0.5f, 0, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody2D& held = MakeBody(std::string(c.what) + " held", Vector2(x, 0));
    auto& joint = held.gameObject().AddComponent<RelativeJoint2D>();
    joint.autoConfigureOffset = false;
    joint.angularOffset = c.offset;
    joint.maxTorque = c.maxTorque;
    joint.linearOffset = Vector2(x, 0);  // the world's anchor is at the origin
    if (c.connected) {
      Rigidbody2D& anchor = MakeBody(std::string(c.what) + " anchor", Vector2(x, 2),
                                     c.connectedSpin != 0 ? RigidbodyType2D::Kinematic : RigidbodyType2D::Static);
      anchor.SetRotation(c.connectedDegrees);
      anchor.SetAngularVelocity(c.connectedSpin);
      joint.connectedBody = Ref<Rigidbody2D>(&anchor);
      joint.linearOffset = Vector2(0, -2);
    }
    x += 5;
  }
  StepSeconds(2.0f);
  x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody2D* held = engine().Find(std::string(c.what) + " held")->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(held->GetComponent<RelativeJoint2D>()->isHolding());
    EXPECT_NEAR(held->rotation(), c.expectedDegrees, 1.0f);
    if (!c.connected) {
      // Held in place against gravity too.
      EXPECT_NEAR(held->position().x, x, 0.02f);
      EXPECT_NEAR(held->position().y, 0.0f, 0.02f);
    }
    x += 5;
  }
}

TEST_F(JointTest, AutoConfigureTakesTheOffsetsWhereTheBodiesStand) {
  Rigidbody2D& anchor = MakeBody("Anchor", Vector2(0, 0), RigidbodyType2D::Static);
  Rigidbody2D& held = MakeBody("Held", Vector2(1, 2));
  held.SetRotation(20);
  auto& joint = held.gameObject().AddComponent<RelativeJoint2D>();
  joint.connectedBody = Ref<Rigidbody2D>(&anchor);
  StepSeconds(0.1f);
  EXPECT_NEAR(joint.linearOffset.x, 1.0f, 1e-4f);
  EXPECT_NEAR(joint.linearOffset.y, 2.0f, 1e-4f);
  EXPECT_NEAR(joint.angularOffset, 20.0f / kRadToDeg, 1e-4f);
  StepSeconds(1.0f);
  EXPECT_NEAR(held.position().y, 2.0f, 0.02f);
  EXPECT_NEAR(held.rotation(), 20.0f, 0.5f);

  // Written offsets are followed at the next step.
  joint.angularOffset = 0;
  StepSeconds(1.0f);
  EXPECT_NEAR(held.rotation(), 0.0f, 0.5f);
}

TEST_F(JointTest, HoldsOnlyWhileBothBodiesAreThere) {
  Rigidbody2D& anchor = MakeBody("Anchor", Vector2(0, 0), RigidbodyType2D::Static);
  Rigidbody2D& held = MakeBody("Held", Vector2(0, -1));
  auto& joint = held.gameObject().AddComponent<RelativeJoint2D>();
  joint.connectedBody = Ref<Rigidbody2D>(&anchor);
  StepSeconds(0.1f);
  ASSERT_TRUE(joint.isHolding());

  anchor.SetEnabled(false);
  StepSeconds(0.5f);
  EXPECT_FALSE(joint.isHolding());
  EXPECT_LT(held.position().y, -1.5f);  // falls once let go

  anchor.SetEnabled(true);
  held.SetPosition(Vector2(0, -1));
  held.SetVelocity(Vector2::zero());
  StepSeconds(0.1f);
  EXPECT_TRUE(joint.isHolding());
  // A destroyed connected body leaves the field empty: the joint then holds to the world
  // (whose anchor is at the origin, where the destroyed one stood).
  Destroy(&anchor.gameObject());
  StepSeconds(0.5f);
  EXPECT_TRUE(joint.isHolding());
  EXPECT_FALSE(joint.connectedBody);
  EXPECT_NEAR(held.position().y, -1.0f, 0.05f);

  held.SetEnabled(false);
  StepSeconds(0.1f);
  EXPECT_FALSE(joint.isHolding());
}

TEST_F(JointTest, ScenesWireTheConnectedBody) {
  LoadScene(R"({"objects": [
    {"id": "hook", "name": "Hook", "components": [{"type": "Rigidbody2D", "bodyType": "Static"}]},
    {"name": "Bob", "position": [0, -1, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"},
      {"type": "RelativeJoint2D", "connectedBody": "@hook", "autoConfigureOffset": false, "linearOffset": [0, -1],
       "angularOffset": 1.0, "maxForce": 500, "correctionFactor": 0.5}]}
  ]})");
  auto* joint = FindObjectOfType<RelativeJoint2D>();
  ASSERT_NE(joint, nullptr);
  ASSERT_TRUE(joint->connectedBody);
  EXPECT_EQ(joint->connectedBody->gameObject().name(), "Hook");
  StepSeconds(2.0f);
  EXPECT_NEAR(joint->attachedRigidbody()->rotation(), kRadToDeg, 1.0f);
}

}  // namespace
}  // namespace cantoss::physics2d
