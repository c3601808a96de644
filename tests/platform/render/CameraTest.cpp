// Camera maths without a window: the headless screen, projections both ways, rays, and
// which camera is the main one.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Checks camera projections, rays and the choice of main camera with no window open, using the
// size that Screen holds. MakeCamera builds a placed and tagged object with a Camera on it; the
// tests then map points to the screen and back, or change the screen, the settings or the camera's
// own fields and ask the same camera again. Screen size is shared static state, so SetUp resets it
// before each test.
class CameraTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    render::Screen::Reset();
  }
  // The default tag makes the camera a candidate for Camera::main(); pass another tag to keep it
  // out. The component belongs to the new object, so the reference is good only while that object
  // lives.
  render::Camera& MakeCamera(const char* name, Vector3 pos, Vector3 euler, const char* tag = "MainCamera") {
    GameObject& go = GameObject::Create(name);
    go.SetTag(tag);
    go.transform().SetPosition(pos);
    go.transform().SetRotation(Quaternion::Euler(euler));
    return go.AddComponent<render::Camera>();
  }
};

TEST_F(CameraTest, HeadlessScreenIsAPortraitPhone) {
  render::Camera& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(cam.pixelWidth(), 1080);
  EXPECT_EQ(cam.pixelHeight(), 1920);
  EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
  EXPECT_EQ(cam.actualRenderingPath(), render::RenderingPath::Forward);
}

TEST_F(CameraTest, ProjectsPointsAndBackForPerspectiveAndOrthographic) {
  // Off the origin and turned about two axes, so a mistake in the order of moving and rotating
  // shows up in the round trip.
  render::Camera& cam = MakeCamera("cam", {1, 5, -10}, {30, 20, 0});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    const Vector3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 8}, {1, 5, 0}};
    for (const Vector3& p : points) {
      // The z of the result has to be kept: without a depth, a screen position stands for a whole
      // line of world points. For {1, 5, 0}, 10 away along world z, it is 10 * cos 30 * cos 20,
      // about 8.14.
      const Vector3 s = cam.WorldToScreenPoint(p);
      EXPECT_TRUE(Vector3::Approximately(cam.ScreenToWorldPoint(s), p, 1e-3f)) << "ortho " << ortho << " " << p;
      const Vector3 v = cam.WorldToViewportPoint(p);
      EXPECT_TRUE(Vector3::Approximately(cam.ViewportToWorldPoint(v), p, 1e-3f));
      // z is the distance along the view axis.
      EXPECT_NEAR(s.z, Vector3::Dot(p - cam.transform().position(), cam.transform().forward()), 1e-3f);
    }
  }
}

TEST_F(CameraTest, ScreenGeometryFollowsTheFieldOfView) {
  render::Camera& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
  // The angle is vertical. At one metre the side edge is only 1080 / 1920 = 0.5625 out, while the
  // top edge is 1 up.
  cam.fieldOfView = 90;
  // Straight ahead is the centre; with 90 degrees the top edge is one metre up at one metre.
  EXPECT_TRUE(Vector3::Approximately(cam.WorldToScreenPoint({0, 0, 4}), {540, 960, 4}, 1e-3f));
  EXPECT_TRUE(Vector3::Approximately(cam.WorldToScreenPoint({0, 1, 1}), {540, 1920, 1}, 1e-2f));
  // y up: a point above the axis is above the centre; x right likewise.
  EXPECT_GT(cam.WorldToScreenPoint({0.2f, 0.2f, 2}).x, 540);
  // 0.2 up at depth 2 is a tenth of the half height, so y is 960 + 96 = 1056; x is likewise 540 +
  // 96 = 636.
  EXPECT_GT(cam.WorldToScreenPoint({0.2f, 0.2f, 2}).y, 960);

  const Ray centre = cam.ScreenPointToRay(Vector2(540, 960));
  EXPECT_TRUE(Vector3::Approximately(centre.direction, Vector3::forward(), 1e-5f));
  // Rays start on the near plane, not at the camera's position.
  EXPECT_NEAR(centre.origin.z, cam.nearClipPlane, 1e-5f);
  const Ray corner = cam.ScreenPointToRay(Vector2(1080, 1920));
  const Vector3 hit = corner.GetPoint(10);
  // Any point along the ray must land on the pixel it was cast from. The 10 runs along the slanted
  // ray, not the view axis, so z is compared with itself to leave depth out.
  EXPECT_TRUE(Vector3::Approximately(cam.WorldToScreenPoint(hit), {1080, 1920, cam.WorldToScreenPoint(hit).z}, 1e-2f));

  cam.orthographic = true;
  cam.orthographicSize = 2;
  // orthographicSize is half the view's height, so the top row of pixels starts at y 2, and the
  // ray runs parallel to the view axis instead of fanning out.
  const Ray ortho = cam.ScreenPointToRay(Vector2(540, 1920));
  EXPECT_TRUE(Vector3::Approximately(ortho.direction, Vector3::forward(), 1e-5f));
  EXPECT_NEAR(ortho.origin.y, 2, 1e-4f);
}

TEST_F(CameraTest, FollowsTheScreenSizeAndItsRect) {
  render::Camera& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
  render::Screen::SetSize(540, 960);
  EXPECT_EQ(cam.pixelWidth(), 540);
  cam.rect = Rect(0.5f, 0, 0.5f, 0.5f);
  // The rect is in fractions of the screen: 0.5 * 540 = 270 and 0.5 * 960 = 480. Its middle is
  // then x 270 + 135 = 405, y 240.
  EXPECT_EQ(cam.pixelRect(), Rect(270, 0, 270, 480));
  EXPECT_TRUE(Vector3::Approximately(cam.ViewportToScreenPoint({0.5f, 0.5f, 1}), {405, 240, 1}, 1e-4f));
  // A minimised window is never a zero-sized view.
  render::Screen::SetSize(0, 0);
  // An unguarded 0 / 0 would be NaN, which also fails this comparison.
  EXPECT_GT(cam.aspect(), 0);
  render::Screen::Reset();
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(render::Camera::main(), nullptr);
  render::Camera& ui = MakeCamera("ui", {}, {}, "UICamera");
  EXPECT_EQ(render::Camera::main(), nullptr) << "an untagged camera is never the main one";
  render::Camera& late = MakeCamera("late", {}, {});
  late.depth = 5;
  render::Camera& early = MakeCamera("early", {}, {});
  early.depth = -1;
  // Depth decides, not creation: early was made last but has the lowest depth.
  EXPECT_EQ(render::Camera::main(), &early);
  // The list holds cameras of any tag, lowest depth first; ui keeps its default depth, between -1
  // and 5.
  EXPECT_EQ(render::Camera::allCameras(), (std::vector<render::Camera*>{&early, &ui, &late}));
  early.SetEnabled(false);
  EXPECT_EQ(render::Camera::main(), &late);
  late.gameObject().SetActive(false);
  EXPECT_EQ(render::Camera::main(), nullptr);
  Destroy(&ui.gameObject());
  // Destroy only queues the object, so the flush is needed before looking. The list is then empty
  // although early and late still exist, since a disabled camera and one on an inactive object are
  // both left out.
  engine().FlushDestroys();
  EXPECT_TRUE(render::Camera::allCameras().empty());
}

TEST_F(CameraTest, RenderingPathComesFromTheSettingsUnlessTheCameraSaysOtherwise) {
  render::Camera& cam = MakeCamera("cam", {}, {});
  // Set after the camera was made, so the path has to be looked up when asked for, not copied at
  // creation.
  render::RenderSettings::SetRenderingPath(render::RenderingPath::DeferredShading);
  EXPECT_EQ(cam.actualRenderingPath(), render::RenderingPath::DeferredShading);
  cam.renderingPath = render::RenderingPath::VertexLit;
  EXPECT_EQ(cam.actualRenderingPath(), render::RenderingPath::VertexLit);
}

TEST_F(CameraTest, LoadsFromSceneData) {
  LoadScene(R"({"objects": [{"name": "cam", "tag": "MainCamera", "components": [{"type": "Camera",
      "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 50, "clearFlags": "SolidColor",
      "backgroundColor": "#FF0000", "depth": 2, "renderingPath": "DeferredShading"}]}]})");
  render::Camera* cam = render::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 40);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
  EXPECT_EQ(cam->clearFlags, render::CameraClearFlags::SolidColor);
  // Six hex digits carry no alpha, yet the result must equal Color::red() in full.
  EXPECT_EQ(cam->backgroundColor, Color::red());
  EXPECT_EQ(cam->renderingPath, render::RenderingPath::DeferredShading);
}

}  // namespace
}  // namespace cantoss
