// Bodies and colliders authored as scene data: every field reads, enumerations by name or
// number, and bad values are refused with the field named.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/engine/Registration.h"
#include "support/EngineFixture.h"

namespace cantoss::physics3d::scene {
// Loads bodies and colliders from JSON text, checks the fields that come out, then steps the
// simulation to see that the shapes behave. Good scenes go through LoadScene; bad ones go straight
// to LoadSceneFromJson, whose returned error string is searched for the offending field.
// Registering ContactRecorder here lets the JSON name it as a component, so its event tallies can
// be read back per object after the run.
CANTOSS_TYPE(ContactRecorder) { t.Base<Component>(); }
}  // namespace cantoss::physics3d::scene

namespace cantoss::physics3d {
namespace {

using namespace scene;

class SceneDataTest : public cantoss::testing::EngineTest {};

TEST_F(SceneDataTest, EveryFieldReadsAndTheSceneRuns) {
  // The table's top is at -0.05 + 0.05 = 0, and the can, half of 0.12 tall, starts at 0.06, so it
  // stands on the table without a drop. The zone lies at z 1.5, in the path of the later push
  // along +z.
  LoadScene(R"({"objects": [
    {"name": "Table", "layer": 8, "position": [0, -0.05, 5],
     "components": [{"type": "BoxCollider", "size": [2, 0.1, 12], "friction": 0.5}]},
    {"id": "can", "name": "Can", "tag": "Can", "position": [0, 0.06, 0],
     "components": [
       {"type": "Rigidbody", "mass": 0.3, "drag": 0.25, "angularDrag": 0, "useGravity": true,
        "isKinematic": false, "collisionDetectionMode": "Continuous", "constraints": "FreezeRotation",
        "sleepThreshold": 0.01},
       {"type": "CylinderCollider", "radius": 0.05, "height": 0.12, "center": [0, 0, 0], "bounciness": 0.1},
       {"type": "ContactRecorder"}]},
    {"name": "Zone", "position": [0, 0.05, 1.5],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 0.1, 0.01]}, {"type": "ContactRecorder"}]},
    {"name": "Pill", "position": [0, 3, 8],
     "components": [{"type": "Rigidbody", "constraints": 126},
                    {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6, "direction": 2, "center": [0, 0.1, 0]},
                    {"type": "SphereCollider", "radius": 0.2}]}
  ]})");
  GameObject* can = engine().Find("Can");
  ASSERT_NE(can, nullptr);
  auto* rb = can->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass, 0.3f);
  EXPECT_FLOAT_EQ(rb->drag, 0.25f);
  EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
  EXPECT_FLOAT_EQ(rb->sleepThreshold, 0.01f);
  auto* cylinder = can->GetComponent<CylinderCollider>();
  EXPECT_FLOAT_EQ(cylinder->height, 0.12f);
  EXPECT_FLOAT_EQ(cylinder->bounciness, 0.1f);
  GameObject* pill = engine().Find("Pill");
  // The scene gives this one as the plain number 126, while the can's constraints came by name.
  EXPECT_EQ(pill->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(pill->GetComponent<CapsuleCollider>()->direction, 2);
  EXPECT_TRUE(engine().Find("Zone")->GetComponent<Collider>()->isTrigger);

  engine().Step();
  rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  StepSeconds(3.0f);
  // Exactly one: zero would mean the can missed a trigger only 0.01 deep, and two that a single
  // pass was reported twice.
  EXPECT_EQ(engine().Find("Zone")->GetComponent<ContactRecorder>()->Count("TriggerEnter Can"), 1);
  EXPECT_EQ(can->GetComponent<ContactRecorder>()->Count("CollisionEnter Table"), 1);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(pill->transform().position(), Vector3(0, 3, 8)) << "FreezeAll let it fall";
}

TEST_F(SceneDataTest, BadValuesAreRefusedWithTheFieldNamed) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // In turn: an unknown enumeration name, text for a number, two elements where a box size has
  // three, and a fraction for a whole-number axis.
  for (const Case& c : {Case{R"({"type": "Rigidbody", "collisionDetectionMode": "Sideways"})", "collisionDetectionMode"},
                        Case{R"({"type": "Rigidbody", "mass": "heavy"})", "mass"},
                        Case{R"({"type": "BoxCollider", "size": [1, 2]})", "size"},
                        Case{R"({"type": "CapsuleCollider", "direction": 1.5})", "direction"}}) {
    const std::string error = engine().LoadSceneFromJson(
        std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}", "bad");
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.component << " gave: " << error;
    // A refused load must leave no object behind. All cases share one engine and the name Thing,
    // so a leftover would also fail the cases after it.
    EXPECT_EQ(engine().Find("Thing"), nullptr) << "half-loaded";
  }
}

TEST_F(SceneDataTest, SillySizesStillMakeWorkingShapes) {
  // Covers negative box sizes, a zero radius, masses of 0 and -3, and a capsule whose height of
  // 0.1 is less than its 0.4 diameter.
  LoadScene(R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "size": [-4, -0.2, 4]}]},
    {"name": "Flat", "position": [0, 1, 0],
     "components": [{"type": "Rigidbody", "mass": 0}, {"type": "SphereCollider", "radius": 0}]},
    {"name": "Stub", "position": [1, 1, 0],
     "components": [{"type": "Rigidbody", "mass": -3}, {"type": "CapsuleCollider", "radius": 0.2, "height": 0.1}]}
  ]})");
  StepSeconds(2.0f);
  // The negative box is a 4 x 0.2 x 4 floor; the rest falls onto it and stays.
  EXPECT_NEAR(engine().Find("Flat")->transform().position().y, 0.1f, 0.02f);
  // The short capsule rests like a sphere of its radius: floor top 0.1 plus 0.2 gives 0.3.
  EXPECT_NEAR(engine().Find("Stub")->transform().position().y, 0.3f, 0.02f);
}

}  // namespace
}  // namespace cantoss::physics3d
