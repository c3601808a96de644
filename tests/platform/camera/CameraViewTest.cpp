// Projection maths of the main camera: screen space is pixels from the bottom-left corner,
// z is depth in front of the camera, and the results agree with the renderer's matrices.
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraRig.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

namespace cantoss::camera {
namespace {

// Checks the camera projection in two ways, by round trips through its own functions and against
// results worked out separately, then checks the rig the game reads its camera from. The
// CameraView tests build plain values from a table of poses and need no engine. The rig tests run
// inside the engine fixture because they create objects, and they all work on the one
// CameraRig::Main(), so what a test binds or pins there is shared state.
struct ViewCase {
  const char* name;
  Vector3 position;
  Vector3 euler;
  float fieldOfView;
  Vector2 screen;
};

// The sizes give aspects of 0.5625, 1.78 and 1.6, so swapping width and height, or leaving out the
// aspect, cannot pass in every row.
const ViewCase kViews[] = {
    {"origin, portrait", {0, 0, 0}, {0, 0, 0}, 60, {1080, 1920}},
    {"over the table looking down", {0, 6, -4}, {50, 0, 0}, 40, {1080, 1920}},
    {"turned and rolled, landscape", {3, 1, 2}, {-10, 135, 20}, 75, {1920, 1080}},
    {"narrow lens, small window", {-2, 0.5f, 9}, {5, -60, 0}, 10, {320, 200}},
};

CameraView ViewOf(const ViewCase& c) {
  CameraView v;
  v.position = c.position;
  v.rotation = Quaternion::Euler(c.euler);
  v.lens.fieldOfView = c.fieldOfView;
  v.screenSize = c.screen;
  return v;
}

// Laid out for a 1080 x 1920 screen and scaled to the case's own size before use. They include the
// centre and two opposite corners, with depths from 0.5 to 300.
const Vector3 kScreenPoints[] = {{540, 960, 10}, {0, 0, 1}, {1080, 1920, 25}, {100, 1700, 0.5f}, {900, 50, 300}};

TEST(CameraView, ScreenToWorldAndBackIsTheSamePoint) {
  for (const ViewCase& c : kViews) {
    const CameraView v = ViewOf(c);
    for (Vector3 s : kScreenPoints) {
      // In the 320 x 200 window the centre point (540, 960) becomes (160, 100). Depth is a
      // distance, not a pixel count, so z stays as it is.
      s.x *= c.screen.x / 1080.0f;
      s.y *= c.screen.y / 1920.0f;
      const Vector3 world = v.ScreenToWorldPoint(s);
      const Vector3 back = v.WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, s.x, 0.01f) << c.name;
      EXPECT_NEAR(back.y, s.y, 0.01f) << c.name;
      // The tolerance grows with depth because float rounding does: 0.0005 at depth 0.5, but 0.3
      // at depth 300.
      EXPECT_NEAR(back.z, s.z, 1e-3f * s.z) << c.name;
    }
  }
}

TEST(CameraView, RayThroughAScreenPointStartsOnTheNearPlaneAndMeetsEveryDepth) {
  for (const ViewCase& c : kViews) {
    const CameraView v = ViewOf(c);
    // Off centre on both axes, so a ray that merely followed the camera's forward direction would
    // fail.
    const Vector2 s(c.screen.x * 0.3f, c.screen.y * 0.8f);
    const Ray ray = v.ScreenPointToRay(s);
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(v.WorldToScreenPoint(ray.origin).z, v.lens.nearClipPlane, 1e-4f) << c.name;
    for (float depth : {1.0f, 10.0f, 80.0f}) {
      const Vector3 onRay = v.ScreenToWorldPoint(Vector3(s, depth));
      // Measured from the ray's own origin, which lies on the near plane and not at the camera
      // position. The depths must lie beyond that plane, or this vector would point backwards.
      const Vector3 toPoint = onRay - ray.origin;
      EXPECT_NEAR(Vector3::Angle(toPoint, ray.direction), 0.0f, 0.05f) << c.name << " depth " << depth;
    }
  }
}

TEST(CameraView, AgreesWithTheRenderersMatrices) {
  const Vector3 worldPoints[] = {{0.5f, 0.2f, 5}, {-1, 2, 3}, {4, -1, 12}};
  for (const ViewCase& c : kViews) {
    const CameraView v = ViewOf(c);
    // The right-hand matrix applies first: world to camera, then camera to clip space.
    const Matrix4x4 clip = v.projectionMatrix() * v.worldToCameraMatrix();
    for (const Vector3 offset : worldPoints) {
      // Points placed in front of the camera, whichever way it faces.
      const Vector3 world = v.position + v.rotation * offset;
      const Vector3 ndc = clip.MultiplyPoint(world);
      const Vector3 screen = v.WorldToScreenPoint(world);
      // Maps -1..1 to pixels: 0 on a screen 1920 wide gives 960, and 1 gives the far edge at 1920.
      EXPECT_NEAR(screen.x, (ndc.x + 1) * 0.5f * c.screen.x, 0.05f) << c.name;
      EXPECT_NEAR(screen.y, (ndc.y + 1) * 0.5f * c.screen.y, 0.05f) << c.name;
    }
  }
}

TEST(CameraView, OriginIsBottomLeftAndTheCentreLooksForward) {
  CameraView v;  // at the origin looking along +z, 1080 x 1920
  const Vector3 centre = v.WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 540, 1e-3f);
  EXPECT_NEAR(centre.y, 960, 1e-3f);
  EXPECT_FLOAT_EQ(centre.z, 5);
  const Vector3 upRight = v.WorldToScreenPoint({1, 1, 5});
  EXPECT_GT(upRight.x, 540);
  EXPECT_GT(upRight.y, 960);
  // The top edge of a 60 degree lens at depth d is d * tan(30 degrees) above the axis.
  const Vector3 top = v.ScreenToWorldPoint({540, 1920, 2});
  // The field of view is vertical and split evenly about the axis, so at depth 2 the edge is at 2
  // * 0.577 = 1.155.
  EXPECT_NEAR(top.y, 2 * std::tan(30 * Mathf::Deg2Rad), 1e-4f);
  EXPECT_LT(v.WorldToScreenPoint({0, 0, -3}).z, 0) << "behind the camera";
}

TEST(CameraView, DegenerateInputsStayFinite) {
  CameraView v;
  v.lens.fieldOfView = 0;       // clamped to 1 degree
  v.screenSize = {0, 0};        // aspect taken as 1
  // Depth is zero here, so a plain perspective divide would give infinity or NaN.
  const Vector3 onPlane = v.WorldToScreenPoint({1, 1, 0});  // on the camera plane
  EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
  const Ray r = v.ScreenPointToRay({0, 0});
  EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.origin.y));
}

class CameraRigTest : public testing::EngineTest {};

TEST_F(CameraRigTest, ReadsTheBoundTransformLiveAndKeepsItsPlacementWhenUnbound) {
  CameraRig& rig = CameraRig::Main();
  rig.SetPose({1, 2, 3}, Quaternion::identity());
  EXPECT_EQ(rig.state().position, Vector3(1, 2, 3));

  GameObject& main = GameObject::Create("Main Camera");
  rig.Bind(&main.transform());
  // Moved after Bind, so a rig that had copied the placement when binding would fail.
  main.transform().SetPosition({0, 5, -5});
  EXPECT_EQ(rig.state().position, Vector3(0, 5, -5));
  // While a transform is bound, SetPose writes through to it instead of keeping a pose of its own.
  rig.SetPose({0, 7, -7}, Quaternion::Euler(30, 0, 0));
  EXPECT_EQ(main.transform().position(), Vector3(0, 7, -7));

  Destroy(&main);
  engine().Step();
  EXPECT_EQ(rig.boundTransform(), nullptr);
  // Destroyed without unbinding: the rig keeps the last placement, nothing dangles.
  EXPECT_EQ(rig.state().position, Vector3(0, 7, -7));
}

TEST_F(CameraRigTest, WithNothingBoundTheTaggedMainCameraIsUsed) {
  GameObject& authored = GameObject::Create("Camera");
  authored.SetTag("MainCamera");
  authored.transform().SetPosition({4, 5, 6});
  // Nothing called Bind, and the object's name is just "Camera", so the tag is what leads the rig
  // to it.
  EXPECT_EQ(CameraRig::Main().boundTransform(), &authored.transform());
  EXPECT_EQ(CameraRig::Main().state().position, Vector3(4, 5, 6));
}

// A pointer's pixels in a window are the window's: a rig on the headless size would cast the
// rays of a 540 x 960 window at the wrong places.
TEST_F(CameraRigTest, FollowsTheScreenUntilASizeIsPinned) {
  CameraRig& rig = CameraRig::Main();
  EXPECT_EQ(rig.screenSize(), Vector2(1080, 1920));
  render::Screen::SetSize(540, 960);
  EXPECT_EQ(rig.view().screenSize, Vector2(540, 960));
  // Five units along +z is straight ahead only while the rig is unrotated. It must land on the
  // middle of the new size, (270, 480).
  const Vector3 centre = rig.WorldToScreenPoint(rig.state().position + Vector3(0, 0, 5));
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  render::Screen::Reset();
  EXPECT_EQ(rig.screenSize(), Vector2(1080, 1920));
}

TEST_F(CameraRigTest, ScreenSizeBelowOnePixelCountsAsOne) {
  CameraRig& rig = CameraRig::Main();
  // Each axis is raised to 1 by itself, so both the zero and the negative value end up as 1.
  rig.SetScreenSize(0, -5);
  EXPECT_EQ(rig.screenSize(), Vector2(1, 1));
  rig.SetScreenSize(720, 1280);
  EXPECT_EQ(rig.view().screenSize, Vector2(720, 1280));
}

TEST_F(CameraRigTest, ABrainBindsTheRigWhileEnabled) {
  GameObject& main = GameObject::Create("Main Camera");
  auto& brain = main.AddComponent<CameraBrain>();
  EXPECT_EQ(CameraRig::Main().boundTransform(), &main.transform());
  // The object was not given the MainCamera tag, so the tag lookup cannot hide a binding that was
  // left in place.
  brain.SetEnabled(false);
  EXPECT_EQ(CameraRig::Main().boundTransform(), nullptr);
}

}  // namespace
}  // namespace cantoss::camera
