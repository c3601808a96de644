// A world at rest is not stepped through Bullet, and whatever could disturb it (a field
// written, a Transform moved, a collider gone, a body pushed) brings the steps back in time
// for the disturbance to act as it always did.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

namespace cantoss::physics3d {
namespace {

using namespace scene;

// Lets a scene fall asleep, then compares two counters of the world: all steps, and those really
// simulated. At rest only the first may grow; after a disturbance the second must grow too, and
// the box must move. SettledBox() builds the table and box anew for each use, so a loop over cases
// has to destroy both before calling it again.
class RestingWorldTest : public cantoss::testing::EngineTest {
 protected:
  // A box body settled on the table, asleep.
  Rigidbody& SettledBox() {
    Table();
    GameObject& box = StaticBox("Box", {0, 0.2f, 8}, {0.2f, 0.2f, 0.2f});
    Rigidbody& rb = BodyOn(box);
    StepSeconds(3);
    // An expectation, since gtest's fatal assertions cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(rb.IsSleeping());
    return rb;
  }
  int64_t Simulated() { return PhysicsWorld::Current().simulatedStepCount(); }
};

TEST_F(RestingWorldTest, ASleepingSceneCountsItsStepsWithoutSimulatingThem) {
  Rigidbody& rb = SettledBox();
  const Vector3 at = rb.transform().position();
  const int64_t steps = PhysicsWorld::Current().stepCount();
  const int64_t simulated = Simulated();
  StepSeconds(1);
  // One second holds 50 steps of 0.02 s.
  EXPECT_EQ(PhysicsWorld::Current().stepCount(), steps + 50);
  EXPECT_EQ(Simulated(), simulated);
  EXPECT_EQ(rb.transform().position(), at);
}

TEST_F(RestingWorldTest, WhatDisturbsARestingSceneStillActs) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody& box)> disturb;
  };
  const Case cases[] = {
      {"the table moved away", [](Rigidbody&) { Engine::Current().Find("Table")->transform().SetPosition({0, -5, 5}); }},
      {"the table made a trigger",
       [](Rigidbody&) { Engine::Current().Find("Table")->GetComponent<BoxCollider>()->isTrigger = true; }},
      {"the table destroyed", [](Rigidbody&) { Destroy(Engine::Current().Find("Table")); }},
      {"the table's collider switched off",
       [](Rigidbody&) { Engine::Current().Find("Table")->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"the box lifted by its Transform", [](Rigidbody& box) { box.transform().SetPosition({0, 2, 8}); }},
      {"the box thrown up", [](Rigidbody& box) { box.SetVelocity({0, 3, 0}); }},
      {"the box pushed", [](Rigidbody& box) { box.AddForce({0, 300, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody& box = SettledBox();
    const float y = box.transform().position().y;
    const int64_t simulated = Simulated();
    // 300 N on 1 kg for one step gives 300 * 0.02 = 6 m/s upwards.
    c.disturb(box);
    StepSeconds(0.3f);
    EXPECT_GT(Simulated(), simulated);
    // Some cases drop the box and others raise it, so only the size of the change counts. Free
    // fall covers about 0.44 m in 0.3 s, well over the limit.
    EXPECT_GT(std::fabs(box.transform().position().y - y), 0.05f);
    Destroy(&box.gameObject());
    // One case has already destroyed the table, so it is looked up again.
    if (GameObject* table = Engine::Current().Find("Table")) Destroy(table);
    engine().Step();
  }
}

TEST_F(RestingWorldTest, AStillKinematicBodyInATriggerKeepsHearingStays) {
  StaticBox("Zone", {0, 0, 0}, {1, 1, 1}, true);
  GameObject& held = StaticBox("Held", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  BodyOn(held).isKinematic = true;
  ContactRecorder& heard = Recorder(held);
  StepSeconds(0.5f);
  const int stays = heard.stays;
  StepSeconds(1);
  // Nothing moves here, yet each of the 50 steps owes the body a stay.
  EXPECT_EQ(heard.stays, stays + 50);
}

}  // namespace
}  // namespace cantoss::physics3d
