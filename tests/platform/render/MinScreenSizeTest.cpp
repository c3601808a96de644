// World labels that keep a readable height on the picture: grown where the camera is far,
// left as authored where it is near, capped, and combined with other scale changes.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MinScreenSize.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

class MinScreenSizeTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    render::Screen::Reset();  // 1080 x 1920: twice the 960-pixel reference
    GameObject& cam = GameObject::Create("camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<render::Camera>().fieldOfView = 60.0f;
  }

  // A price label at z metres in front of the camera.
  render::MinScreenSize& Label(float z, float minPixelHeight = 16.0f, float maxGrowth = 8.0f) {
    GameObject& go = GameObject::Create("label");
    go.transform().SetPosition({0, 0, z});
    auto& text = go.AddComponent<render::TextMesh>();
    text.text = "25";
    text.characterSize = 0.05f;
    text.anchor = render::TextAnchor::MiddleCenter;
    auto& keeper = go.AddComponent<render::MinScreenSize>();
    keeper.minPixelHeight = minPixelHeight;
    keeper.maxGrowth = maxGrowth;
    return keeper;
  }

  // The label's glyph box as the camera shows it, in picture pixels.
  static float ShownHeight(render::MinScreenSize& keeper) {
    Transform& t = keeper.transform();
    const render::Mesh* mesh = keeper.GetComponent<render::TextMesh>()->meshToDraw();
    const Bounds b = mesh->bounds();
    const Vector3 lo = t.TransformPoint(b.center - Vector3(0, b.extents.y, 0));
    const Vector3 hi = t.TransformPoint(b.center + Vector3(0, b.extents.y, 0));
    const render::Camera* cam = render::Camera::main();
    return cam->WorldToScreenPoint(hi).y - cam->WorldToScreenPoint(lo).y;
  }
};

TEST_F(MinScreenSizeTest, GrowsOnlyWhatWouldShowTooSmall) {
  struct Case {
    float z;           // metres in front of the camera
    float maxGrowth;
    bool grows;
    bool capped;
  };
  const Case cases[] = {
      {1.0f, 8.0f, false, false},   // near: as authored, already taller than the least height
      {12.0f, 8.0f, true, false},   // far: grown to the least height
      {40.0f, 2.0f, true, true},    // very far: grown only up to maxGrowth
      {-5.0f, 8.0f, false, false},  // behind the camera: nothing to measure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "z " << c.z);
    render::MinScreenSize& keeper = Label(c.z, 16.0f, c.maxGrowth);
    const float authored = ShownHeight(keeper);
    engine().Step();
    const float wanted = 16.0f * 1920.0f / render::MinScreenSize::kReferencePictureHeight;
    if (!c.grows) {
      EXPECT_FLOAT_EQ(keeper.growth(), 1.0f);
      EXPECT_EQ(keeper.transform().localScale(), Vector3::one());
      if (c.z > 0) {
        EXPECT_GT(authored, wanted);
      }
    } else if (c.capped) {
      EXPECT_FLOAT_EQ(keeper.growth(), c.maxGrowth);
      EXPECT_LT(ShownHeight(keeper), wanted);
    } else {
      EXPECT_GT(keeper.growth(), 1.0f);
      EXPECT_NEAR(ShownHeight(keeper), wanted, 0.5f);
      EXPECT_TRUE(Vector3::Approximately(keeper.transform().localScale(), Vector3::one() * keeper.growth()));
    }
    Destroy(&keeper.gameObject());
    engine().Step();
  }
}

TEST_F(MinScreenSizeTest, FollowsTheCameraAndTheParentsScale) {
  GameObject& prize = GameObject::Create("prize");
  prize.transform().SetPosition({0, 0, 12});
  render::MinScreenSize& keeper = Label(12.0f);
  keeper.transform().SetParent(&prize.transform(), false);
  keeper.transform().SetLocalPosition(Vector3::zero());
  engine().Step();
  const float far = keeper.growth();
  ASSERT_GT(far, 1.0f);

  // A prize shown twice as big needs half the growth for the same height on the picture.
  prize.transform().SetLocalScale(Vector3::one() * 2.0f);
  engine().Step();
  EXPECT_NEAR(keeper.growth(), far / 2.0f, 1e-3f);

  // The camera comes close: the label goes back to its authored size.
  prize.transform().SetLocalScale(Vector3::one());
  render::Camera::main()->transform().SetPosition({0, 0, 11});
  engine().Step();
  EXPECT_FLOAT_EQ(keeper.growth(), 1.0f);
  EXPECT_EQ(keeper.transform().localScale(), Vector3::one());
}

// A label keeps its growth while nothing it is measured from changes; each of these changes
// must measure it again, to the growth a new label in the changed scene gets.
TEST_F(MinScreenSizeTest, MeasuresAgainWhenWhatItIsMeasuredFromChanges) {
  struct Case {
    const char* what;
    void (*change)(render::MinScreenSize&);
  };
  const Case cases[] = {
      {"a second line of text", [](render::MinScreenSize& k) { k.GetComponent<render::TextMesh>()->text = "25\n50"; }},
      {"a smaller picture", [](render::MinScreenSize&) { render::Screen::SetSize(540, 960); }},
      {"a higher least height", [](render::MinScreenSize& k) { k.minPixelHeight = 24.0f; }},
      {"a narrower lens", [](render::MinScreenSize&) { render::Camera::main()->fieldOfView = 30.0f; }},
      {"the label moved away", [](render::MinScreenSize& k) { k.transform().SetPosition({0, 0, 20}); }},
      {"the camera moved on", [](render::MinScreenSize&) { render::Camera::main()->transform().SetPosition({0, 0, 4}); }},
      {"a bigger font", [](render::MinScreenSize& k) { k.GetComponent<render::TextMesh>()->fontSize = 26; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    render::Screen::Reset();
    render::Camera::main()->fieldOfView = 60.0f;
    render::Camera::main()->transform().SetPosition(Vector3::zero());
    render::MinScreenSize& keeper = Label(12.0f);
    engine().Step();
    engine().Step();
    c.change(keeper);
    engine().Step();
    const float kept = keeper.growth();

    render::MinScreenSize& fresh = Label(12.0f);
    fresh.minPixelHeight = keeper.minPixelHeight;
    fresh.GetComponent<render::TextMesh>()->text = keeper.GetComponent<render::TextMesh>()->text;
    fresh.GetComponent<render::TextMesh>()->fontSize = keeper.GetComponent<render::TextMesh>()->fontSize;
    fresh.transform().SetPosition(keeper.transform().position());
    engine().Step();
    EXPECT_NEAR(kept, fresh.growth(), 1e-4f);
    Destroy(&keeper.gameObject());
    Destroy(&fresh.gameObject());
    engine().Step();
  }
}

TEST_F(MinScreenSizeTest, APunchOfTheLabelPlaysOnTopOfTheGrowth) {
  render::MinScreenSize& keeper = Label(12.0f);
  engine().Step();
  const float growth = keeper.growth();
  ASSERT_GT(growth, 1.0f);
  // A tween writes its own scale each frame (start scale plus the punch): the label shows
  // that punch times the growth, and the growth is not measured away.
  for (float punch : {1.125f, 1.06f, 1.0f}) {
    keeper.transform().SetLocalScale(Vector3::one() * punch);
    engine().Step();
    EXPECT_NEAR(keeper.growth(), growth, 1e-4f);
    EXPECT_NEAR(keeper.transform().localScale().x, punch * growth, 1e-4f) << punch;
  }
  // Once the tween has stopped writing, the scale holds.
  engine().Step();
  EXPECT_NEAR(keeper.transform().localScale().x, growth, 1e-4f);
}

}  // namespace
}  // namespace cantoss
