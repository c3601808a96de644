// A can flung along the table slows by drag and comes to rest with a speed of exactly 0,
// the test the game's stop detection makes.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

namespace cantoss::physics3d {
namespace {

using namespace scene;

struct Throw {
  const char* name;
  bool lying;
  float speed;     // m/s
  float yaw;       // degrees off the table's axis
  float damp;      // added to both drags, as a tape's entry slower does
};

class CanRestTest : public cantoss::testing::EngineTest, public ::testing::WithParamInterface<Throw> {};

TEST_P(CanRestTest, SlowsByDragToExactlyZero) {
  const Throw& t = GetParam();
  Table();
  GameObject& can = Can("Can", {0, t.lying ? 0.05f : 0.06f, 0}, t.lying);
  Rigidbody& rb = BodyOn(can, 0.3f, true);
  engine().Step();
  rb.AddForce(Quaternion::Euler(0, t.yaw, 0) * Vector3(0, 0, t.speed), ForceMode::VelocityChange);
  rb.drag += t.damp;
  rb.angularDrag += t.damp;

  // The can's stop test: after a second's grace, drag grows while it creeps.
  const float minimumSpeed = 0.3f, dragPerSecond = 2.0f;
  float grace = 1.0f;
  int frames = 0;
  bool stopped = false;
  for (; frames < 60 * 30 && !stopped; ++frames) {
    engine().Step();
    grace -= 1.0f / 60;
    if (grace > 0) continue;
    const float speed = rb.velocity().magnitude();
    if (speed < minimumSpeed) {
      if (speed * speed > 0) {
        rb.drag += dragPerSecond / 60;
      } else {
        stopped = true;
      }
    }
  }
  EXPECT_TRUE(stopped) << "still moving at " << rb.velocity().magnitude() << " m/s after " << frames << " frames";
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_EQ(rb.velocity(), Vector3::zero());
  EXPECT_EQ(rb.angularVelocity(), Vector3::zero());
  const Vector3 p = can.transform().position();
  EXPECT_GT(p.y, 0.0f) << "fell off the table at " << p;
  EXPECT_GT(p.z, 0.2f) << "hardly moved";
}

INSTANTIATE_TEST_SUITE_P(Throws, CanRestTest,
                         // A lying can rolls on without losing speed until a tape damps it.
                         ::testing::Values(Throw{"StandingSlow", false, 2, 0, 0}, Throw{"StandingFast", false, 6, 10, 0},
                                           Throw{"StandingLeft", false, 4, -10, 0}, Throw{"StandingDamped", false, 5, 3, 1},
                                           Throw{"LyingSlow", true, 2, 0, 1}, Throw{"LyingFast", true, 6, -10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cantoss::physics3d
