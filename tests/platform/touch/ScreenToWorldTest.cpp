// Screen positions to world points (the conversions of ScreenDepth and TouchPlane) and the
// two-finger roll with its rotation hook.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/CameraRig.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/touch/Roll.h"
#include "platform/touch/ScreenDepth.h"
#include "platform/touch/SyntheticFinger.h"
#include "platform/touch/TouchPlane.h"
#include "support/EngineFixture.h"

namespace cantoss::touch {
namespace {

// The camera at (0, 2, -10) looking along +z; the screen centre looks at (0, 2, z).
class ScreenToWorldTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera::CameraRig::Main().SetPose({0, 2, -10}, Quaternion::identity());
  }
  // Drops the depth, so a conversion has to work it out again: each case projects a world point
  // and expects to get the same point back.
  static Vector2 ScreenOf(Vector3 world) { return camera::CameraRig::Main().WorldToScreenPoint(world).xy(); }
  // `distance` means something else for each conversion: a world z for DepthIntercept, a world y
  // for HeightIntercept, a shift off the surface for PlaneIntercept and a step back from the hit
  // for PhysicsRaycast.
  static ScreenDepth Depth(ScreenDepthConversion conversion, float distance, TouchPlane* plane = nullptr) {
    ScreenDepth d;
    d.conversion = conversion;
    d.distance = distance;
    d.plane = Ref<TouchPlane>(plane);
    return d;
  }
};

TEST_F(ScreenToWorldTest, EachConversionFindsItsPoint) {
  auto& wall = GameObject::Create("Wall").AddComponent<physics3d::BoxCollider>();
  wall.transform().SetPosition({0, 0, 5});
  wall.size = {20, 20, 1};  // front face at z = 4.5
  auto& ground = GameObject::Create("Ground").AddComponent<TouchPlane>();
  ground.transform().SetPosition({0, 0, 0});

  struct Case {
    const char* what;
    ScreenDepth depth;
    Vector2 screen;
    Vector3 expected;
  };
  // From the camera at y = 2 this ray slopes down and meets y = 0 at exactly (1, 0, 0), so the
  // height and plane cases can share it.
  const Vector2 below = ScreenOf({1, 0, 0});
  // The default distance counts along the view axis, from z = -10 to z = 0, not along the slanted
  // ray. The raised plane case hits the ground first and then shifts by 0.5 along the normal;
  // cutting a plane at y = 0.5 would give (0.75, 0.5, -2.5) instead. The physics ray stops at z =
  // 4.5 and comes back 1, to 3.5.
  const Case cases[] = {
      {"fixed distance 10 by default", ScreenDepth{}, ScreenOf({1, 1, 0}), {1, 1, 0}},
      {"depth intercept", Depth(ScreenDepthConversion::DepthIntercept, 3), ScreenOf({1, 1, 3}), {1, 1, 3}},
      {"height intercept", Depth(ScreenDepthConversion::HeightIntercept, 0), below, {1, 0, 0}},
      {"plane intercept raised", Depth(ScreenDepthConversion::PlaneIntercept, 0.5f, &ground), below, {1, 0.5f, 0}},
      {"physics ray, backed off", Depth(ScreenDepthConversion::PhysicsRaycast, 1.0f), ScreenOf({0, 2, 5}), {0, 2, 3.5f}},
  };
  for (const Case& c : cases) {
    // Starts far from every expected point, so a conversion that returns true without writing its
    // output fails.
    Vector3 world(99, 99, 99);
    ASSERT_TRUE(c.depth.Convert(c.screen, world)) << c.what;
    EXPECT_TRUE(Vector3::Approximately(world, c.expected, 1e-3f)) << c.what << ": " << world;
  }
  Vector3 delta;
  ASSERT_TRUE(ScreenDepth{}.ConvertDelta(ScreenOf({0, 2, 0}), ScreenOf({1, 2, 0}), delta));
  EXPECT_TRUE(Vector3::Approximately(delta, {1, 0, 0}, 1e-3f)) << delta;
}

TEST_F(ScreenToWorldTest, ConversionsWithNoPointLeaveTheOutputAlone) {
  const Vector2 above = ScreenOf({0, 5, 0});  // looking up: the ground plane is behind
  // No collider is created here, so the physics ray has nothing to meet, and a depth of -20 lies
  // behind the camera at z = -10.
  const ScreenDepth cases[] = {
      Depth(ScreenDepthConversion::HeightIntercept, 0),
      Depth(ScreenDepthConversion::DepthIntercept, -20),  // behind the camera
      Depth(ScreenDepthConversion::PlaneIntercept, 0),    // no plane set
      Depth(ScreenDepthConversion::PhysicsRaycast, 0),    // nothing to hit
  };
  for (const ScreenDepth& d : cases) {
    Vector3 world(7, 7, 7);
    EXPECT_FALSE(d.Convert(above, world)) << static_cast<int>(d.conversion);
    EXPECT_EQ(world, Vector3(7, 7, 7));
  }
}

TEST_F(ScreenToWorldTest, APlaneFollowsItsObjectAndKeepsPointsWithinItsLimits) {
  auto& plane = GameObject::Create("Table Top").AddComponent<TouchPlane>();
  plane.transform().SetPosition({0, 1, 0});
  plane.transform().SetLocalScale({2, 1, 2});
  plane.clampX = true;
  plane.minX = -1;  // local units: two metres each way with the scale of 2
  plane.maxX = 1;
  Vector3 p;
  // The ray meets the plane at (5, 1, 3). Local x is limited to 1, which the scale of 2 makes 2 in
  // the world; z has no limit switched on and stays 3.
  ASSERT_TRUE(plane.TryScreenToWorld(ScreenOf({5, 1, 3}), p));
  EXPECT_TRUE(Vector3::Approximately(p, {2, 1, 3}, 1e-3f)) << p;
  // The point drops straight onto the plane at y = 1 and is then raised by the 0.1 offset; x = 0.5
  // is inside the limits and stays.
  EXPECT_TRUE(Vector3::Approximately(plane.GetClosest({0.5f, 4, 1}, 0.1f), {0.5f, 1.1f, 1}, 1e-4f));

  plane.transform().SetRotation(Quaternion::Euler(-90, 0, 0));  // stood up: normal towards the camera
  plane.transform().SetLocalScale({1, 1, 1});
  plane.clampX = false;
  ASSERT_TRUE(plane.TryScreenToWorld(ScreenOf({1, 3, 0}), p));
  EXPECT_TRUE(Vector3::Approximately(p, {1, 3, 0}, 1e-3f)) << p;
  // The ray runs along x at z = -5 while the upright plane lies at z = 0, so they never meet.
  EXPECT_FALSE(plane.TryRaycast(Ray({0, 0, -5}, {1, 0, 0}), p)) << "parallel";
}

// Applies the angle in local space, as the swipe scroll's variant does.
class LocalRoll : public Roll {
 public:
  // Positive degrees turn clockwise on screen, hence the minus sign. The counter shows that Roll
  // reaches the override.
  void UpdateRotation(float degrees) override {
    ++calls;
    transform().SetLocalRotation(Quaternion::Euler(0, 0, -degrees));
  }
  int calls = 0;
};

class RollTest : public ScreenToWorldTest {
 protected:
  // Two fingers either side of the centre turn a quarter clockwise over `frames` frames.
  void TwistQuarter(int frames) {
    SyntheticFinger a(1), b(2);
    const Vector2 c(540, 960);
    a.Press(c + Vector2(-100, 0));
    b.Press(c + Vector2(100, 0));
    for (int i = 1; i <= frames; ++i) {
      const float t = (90.0f * i / frames) * Mathf::Deg2Rad;
      // The fingers stay opposite each other, 200 pixels apart, so only the angle changes and not
      // the spread or the centre. The left one goes over the top and the right one underneath;
      // with 6 frames each step is 15 degrees.
      a.MoveTo(c + Vector2(-100 * std::cos(t), 100 * std::sin(t)));
      b.MoveTo(c + Vector2(100 * std::cos(t), -100 * std::sin(t)));
    }
    a.Release();
    b.Release();
    engine().StepUntil([&] { return a.done() && b.done(); }, 200);
  }
};

TEST_F(RollTest, TwoFingersTurnTheObjectAndTheHookShowsIt) {
  auto& roll = GameObject::Create("Dial").AddComponent<Roll>();
  TwistQuarter(6);
  EXPECT_NEAR(roll.angle, 90, 0.01f);
  EXPECT_LT(Quaternion::Angle(roll.transform().rotation(), Quaternion::Euler(0, 0, -90)), 0.05f);
}

TEST_F(RollTest, ClampSensitivityAndAnOverriddenHook) {
  GameObject& parent = GameObject::Create("Holder");
  // A turned parent makes local and world rotation differ, so the check on localRotation below can
  // only pass if the hook's local rotation is the one in effect.
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject& knob = GameObject::Create("Knob", &parent.transform());
  auto& roll = knob.AddComponent<LocalRoll>();
  roll.sensitivity = 0.5f;
  roll.clamp = true;
  roll.clampMin = 30;  // either way round
  roll.clampMax = -30;
  TwistQuarter(3);
  EXPECT_FLOAT_EQ(roll.angle, 30) << "45 degrees after sensitivity, clamped";
  EXPECT_GT(roll.calls, 0);
  EXPECT_LT(Quaternion::Angle(knob.transform().localRotation(), Quaternion::Euler(0, 0, -30)), 0.05f);
  // 30 - 100 = -70, clamped to -30. The sensitivity does not scale this call: half of 100 would
  // have stopped at -20.
  roll.DecrementAngle(100);
  EXPECT_FLOAT_EQ(roll.angle, -30);
}

TEST_F(RollTest, OneFingerDoesNotTwistAndDampingEases) {
  auto& roll = GameObject::Create("Dial").AddComponent<Roll>();
  roll.damping = 10;
  SyntheticFinger one(1);
  // The same start and end as the left finger of a quarter twist, so the angle stays 0 only
  // because the second finger is missing.
  one.Press({440, 960}).MoveTo({540, 1060}, 4).Release();
  engine().StepUntil([&] { return one.done(); }, 50);
  EXPECT_EQ(roll.angle, 0);
  // Sets the target at once; with damping, shownAngle() trails behind it over the following
  // frames.
  roll.SetAngle(60);
  engine().Step();
  EXPECT_GT(roll.shownAngle(), 0);
  EXPECT_LT(roll.shownAngle(), 60);
  StepSeconds(2);
  EXPECT_NEAR(roll.shownAngle(), 60, 0.01f);
}

}  // namespace
}  // namespace cantoss::touch
