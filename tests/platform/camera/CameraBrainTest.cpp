// Which virtual camera the brain shows (priority, activation order, solo) and how it gets
// there (cuts and eased blends over time).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace cantoss::camera {
namespace {

// Places still virtual cameras, steps the engine and reads from the main camera rig which one is
// shown and how far a blend has come. The brain picks the live camera once a frame, by solo,
// priority and latest activation, and either cuts to it or blends from what was shown before.
// Positions lie mostly on the x axis, so a share of the way can be read directly from x. A frame
// is a sixtieth of a second: 30 frames are half of a 1 s blend. The frame that starts a blend
// still shows the outgoing view, so it comes on top of that count.
class CameraBrainTest : public testing::EngineTest {
 protected:
  // A still camera: no follow, no look-at, so its output is its own placement.
  VirtualCamera& MakeCamera(const std::string& name, int priority, Vector3 position) {
    GameObject& go = GameObject::Create(name);
    // The object is moved before the component is added, so the camera is at its place from the
    // moment it becomes active.
    go.transform().SetPosition(position);
    auto& cam = go.AddComponent<VirtualCamera>();
    cam.priority = priority;
    return cam;
  }
  CameraBrain& MakeBrain(BlendStyle style = BlendStyle::Linear, float time = 1.0f) {
    GameObject& go = GameObject::Create("Main Camera");
    auto& brain = go.AddComponent<CameraBrain>();
    brain.defaultBlend = {style, time};
    return brain;
  }
  Vector3 MainPosition() { return CameraRig::Main().state().position; }
  // Switching a camera on also makes it the latest activated, which decides between equal
  // priorities.
  static void Show(VirtualCamera& c, bool on) { c.gameObject().SetActive(on); }
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndAmongEqualsTheLatestActivated) {
  // With cuts the choice shows in the position after a single frame.
  CameraBrain& brain = MakeBrain(BlendStyle::Cut);
  VirtualCamera& low = MakeCamera("low", 5, {1, 0, 0});
  VirtualCamera& a = MakeCamera("a", 10, {2, 0, 0});
  VirtualCamera& b = MakeCamera("b", 10, {3, 0, 0});

  struct Step {
    const char* what;
    std::function<void()> act;
    VirtualCamera* live;
  };
  // The steps build on one another, so their order matters. Near the end low has priority 11 and a
  // is raised to 11 as well: a wins as the later activated, until Prioritize puts low in front
  // without changing its number.
  const Step steps[] = {
      {"b activated after a", [] {}, &b},
      {"a re-activated", [&] { Show(a, false); Show(a, true); }, &a},
      {"a hidden", [&] { Show(a, false); }, &b},
      {"b hidden too", [&] { Show(b, false); }, &low},
      {"b shown again", [&] { Show(b, true); }, &b},
      {"low raised above", [&] { low.priority = 11; }, &low},
      {"a prioritised while hidden: no change", [&] { a.Prioritize(); }, &low},
      {"a shown and raised to tie", [&] { Show(a, true); a.priority = 11; }, &a},
      {"low prioritised among equals", [&] { low.Prioritize(); }, &low},
  };
  for (const Step& s : steps) {
    s.act();
    engine().Step();
    EXPECT_EQ(brain.activeVirtualCamera(), s.live) << s.what;
    EXPECT_EQ(MainPosition(), s.live->transform().position()) << s.what;
  }
}

TEST_F(CameraBrainTest, WithNoActiveCameraTheMainCameraStaysWhereItWas) {
  CameraBrain& brain = MakeBrain(BlendStyle::Cut);
  // With nothing to show, the main camera keeps the placement of the brain's own object.
  brain.transform().SetPosition({9, 9, 9});
  engine().Step();
  EXPECT_EQ(MainPosition(), Vector3(9, 9, 9));
  VirtualCamera& a = MakeCamera("a", 10, {1, 0, 0});
  engine().Step();
  Show(a, false);
  engine().Step();
  EXPECT_EQ(brain.activeVirtualCamera(), nullptr);
  // The view stays on the last camera shown and does not return to the (9, 9, 9) it began with.
  EXPECT_EQ(MainPosition(), Vector3(1, 0, 0));
}

TEST_F(CameraBrainTest, FirstCameraCutsThenChangesBlendOverTheDefaultTime) {
  CameraBrain& brain = MakeBrain(BlendStyle::Linear, 1.0f);
  MakeCamera("a", 10, {0, 0, 0});
  engine().Step();
  EXPECT_FALSE(brain.isBlending()) << "nothing was shown before: no blend";
  EXPECT_EQ(MainPosition(), Vector3(0, 0, 0));

  VirtualCamera& b = MakeCamera("b", 20, {10, 0, 0});
  std::vector<VirtualCamera*> activated;
  // The listener is added after a went live, so b is the only camera it may report.
  brain.onCameraActivated.AddListener([&](VirtualCamera* c) { activated.push_back(c); });
  engine().Step();
  EXPECT_TRUE(brain.isBlending());
  EXPECT_TRUE(b.isLive());
  EXPECT_NEAR(MainPosition().x, 0.0f, 1e-4f) << "a blend starts on the outgoing camera";
  engine().StepFrames(30);
  EXPECT_NEAR(MainPosition().x, 5.0f, 0.01f) << "half the time, half the way (linear)";
  engine().StepFrames(30);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_EQ(MainPosition(), Vector3(10, 0, 0));
  EXPECT_EQ(activated, std::vector<VirtualCamera*>{&b});
}

TEST_F(CameraBrainTest, BlendStylesShapeTheWayAcross) {
  struct Case {
    BlendStyle style;
    float atHalf;  // share of the way at half the time
  };
  // At half time EaseIn gives 0.5 * 0.5 = 0.25 and HardIn 0.5 * 0.5 * 0.5 = 0.125; the Out styles
  // mirror them, 1 - 0.25 and 1 - 0.125.
  const Case cases[] = {{BlendStyle::Linear, 0.5f},  {BlendStyle::EaseInOut, 0.5f}, {BlendStyle::EaseIn, 0.25f},
                        {BlendStyle::EaseOut, 0.75f}, {BlendStyle::HardIn, 0.125f},  {BlendStyle::HardOut, 0.875f}};
  for (const Case& c : cases) {
    const CameraBlendDefinition d{c.style, 2.0f};
    EXPECT_FLOAT_EQ(d.Evaluate(0), 0) << static_cast<int>(c.style);
    // The argument is the share of the blend time and not seconds: with a time of 2 s, 0.5 still
    // means half way.
    EXPECT_FLOAT_EQ(d.Evaluate(0.5f), c.atHalf) << static_cast<int>(c.style);
    EXPECT_FLOAT_EQ(d.Evaluate(1), 1) << static_cast<int>(c.style);
    EXPECT_FLOAT_EQ(d.Evaluate(3), 1) << "clamped";
    float last = 0;
    for (int i = 1; i <= 20; ++i) {
      // Twenty samples along the curve must never fall, or the view would move backwards during a
      // blend.
      const float w = d.Evaluate(i / 20.0f);
      EXPECT_GE(w, last) << "never turns back";
      last = w;
    }
  }
  // The extra parentheses are needed because the macro would otherwise split its argument at the
  // comma inside the braces.
  EXPECT_TRUE((CameraBlendDefinition{BlendStyle::Cut, 2}).isCut());
  EXPECT_TRUE((CameraBlendDefinition{BlendStyle::Linear, 0}).isCut());
}

TEST_F(CameraBrainTest, ACutBlendOrZeroTimeSwitchesAtOnce) {
  for (const CameraBlendDefinition blend : {CameraBlendDefinition{BlendStyle::Cut, 2}, CameraBlendDefinition{BlendStyle::EaseInOut, 0}}) {
    CameraBrain& brain = MakeBrain();
    brain.SetDefaultBlend(blend);
    VirtualCamera& a = MakeCamera("a", 10, {0, 0, 0});
    // The first camera cuts under any setting, so a has to be live before b can show what the
    // blend does.
    engine().Step();
    VirtualCamera& b = MakeCamera("b", 20, {4, 0, 0});
    engine().Step();
    EXPECT_FALSE(brain.isBlending());
    EXPECT_EQ(MainPosition(), Vector3(4, 0, 0));
    // Brain and cameras go before the next round, so that it too begins with nothing shown.
    Destroy(&brain.gameObject());
    Destroy(&a.gameObject());
    Destroy(&b.gameObject());
    engine().Step();
  }
}

TEST_F(CameraBrainTest, AnInterruptedBlendLeavesFromWhereItHadGot) {
  CameraBrain& brain = MakeBrain(BlendStyle::Linear, 1.0f);
  VirtualCamera& a = MakeCamera("a", 10, {0, 0, 0});
  engine().Step();
  VirtualCamera& b = MakeCamera("b", 20, {10, 0, 0});
  engine().Step();
  engine().StepFrames(30);  // half way to b: x = 5
  // The new blend has to start from this point, x = 5, and not from b at 10.
  const float reached = MainPosition().x;
  Show(b, false);           // back to a, from the middle
  engine().Step();
  EXPECT_EQ(brain.activeVirtualCamera(), &a);
  EXPECT_TRUE(brain.isBlending());
  EXPECT_NEAR(MainPosition().x, reached, 1e-3f) << "no jump when a blend is interrupted";
  engine().StepFrames(30);
  // The way back takes the full default time again: half a second leads from 5 to 2.5, the next
  // half to 0.
  EXPECT_NEAR(MainPosition().x, reached / 2, 0.01f);
  engine().StepFrames(30);
  EXPECT_EQ(MainPosition(), Vector3(0, 0, 0));
}

TEST_F(CameraBrainTest, TheOutgoingCameraIsFrozenOnceHiddenAndTheDefaultBlendCanChange) {
  CameraBrain& brain = MakeBrain(BlendStyle::Linear, 1.0f);
  VirtualCamera& a = MakeCamera("a", 10, {0, 0, 0});
  engine().Step();
  brain.SetDefaultBlendTime(2.0f);
  Show(a, false);  // hidden: frozen at x = 0 even if moved
  // If the blend still followed a, the middle would lie at (-100 + 8) / 2 = -46 instead of the 4
  // expected below.
  a.transform().SetPosition({-100, 0, 0});
  MakeCamera("b", 10, {8, 0, 0});
  engine().Step();
  engine().StepFrames(60);  // half of 2 s
  EXPECT_NEAR(MainPosition().x, 4.0f, 0.01f);
}

TEST_F(CameraBrainTest, BlendTimeIsScaledGameTimeUnlessTheBrainIgnoresTheTimeScale) {
  for (bool ignore : {false, true}) {
    CameraBrain& brain = MakeBrain(BlendStyle::Linear, 1.0f);
    brain.ignoreTimeScale = ignore;
    VirtualCamera& a = MakeCamera("a", 10, {0, 0, 0});
    engine().Step();
    engine().SetTimeScale(0.5f);
    VirtualCamera& b = MakeCamera("b", 20, {10, 0, 0});
    // One frame starts the blend and 30 advance it. That is 0.5 s, or x = 5, when the time scale
    // is ignored, and 0.25 s, or x = 2.5, at half speed.
    engine().StepFrames(31);
    EXPECT_NEAR(MainPosition().x, ignore ? 5.0f : 2.5f, 0.01f) << "ignoreTimeScale " << ignore;
    // The scale belongs to the engine, which the next round goes on using, so it is put back.
    engine().SetTimeScale(1);
    Destroy(&brain.gameObject());
    Destroy(&a.gameObject());
    Destroy(&b.gameObject());
    engine().Step();
  }
}

TEST_F(CameraBrainTest, SoloCameraOverridesEveryPriorityAndCutsBothWays) {
  CameraBrain& brain = MakeBrain(BlendStyle::Linear, 1.0f);
  VirtualCamera& high = MakeCamera("high", 100, {0, 0, 0});
  VirtualCamera& solo = MakeCamera("solo", 1, {5, 0, 0});
  Show(solo, false);  // a solo camera need not be active
  engine().Step();
  EXPECT_EQ(brain.activeVirtualCamera(), &high);

  CameraSystem::Current().SetSoloCamera(&solo);
  engine().Step();
  EXPECT_EQ(brain.activeVirtualCamera(), &solo);
  // The default blend is linear over 1 s, so being there after one frame shows that solo cuts in
  // spite of it.
  EXPECT_FALSE(brain.isBlending());
  EXPECT_EQ(MainPosition(), Vector3(5, 0, 0));
  solo.transform().SetPosition({6, 0, 0});
  engine().Step();
  EXPECT_EQ(MainPosition(), Vector3(6, 0, 0)) << "an inactive solo camera is still updated";

  // Clearing the solo camera hands back to the highest priority, again with a cut.
  CameraSystem::Current().ClearSoloCamera();
  engine().Step();
  EXPECT_EQ(brain.activeVirtualCamera(), &high);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_EQ(MainPosition(), Vector3(0, 0, 0));

  // The live camera made solo: the brain notes the override without moving.
  CameraSystem::Current().SetSoloCamera(&high);
  engine().Step();
  EXPECT_EQ(brain.activeVirtualCamera(), &high);
  // The destroyed camera is both solo and live; the system must not keep pointing to it once the
  // step has removed it.
  Destroy(&high.gameObject());
  engine().Step();
  EXPECT_EQ(CameraSystem::Current().soloCamera(), nullptr) << "a destroyed solo camera clears itself";
}

TEST_F(CameraBrainTest, TheLensOfTheLiveCameraReachesTheMainCamera) {
  MakeBrain(BlendStyle::Linear, 1.0f);
  VirtualCamera& a = MakeCamera("a", 10, {0, 0, 0});
  a.SetFieldOfView(40);
  engine().Step();
  EXPECT_FLOAT_EQ(CameraRig::Main().lens().fieldOfView, 40);
  // Both cameras stand at the same spot, so only the lens differs. After one starting frame and 30
  // more the field of view is half way from 40 to 80.
  VirtualCamera& b = MakeCamera("b", 20, {0, 0, 0});
  b.SetFieldOfView(80);
  engine().StepFrames(31);
  EXPECT_NEAR(CameraRig::Main().lens().fieldOfView, 60, 0.1f) << "the lens blends too";
}

TEST_F(CameraBrainTest, ADestroyedLiveCameraHandsOverWithoutAJump) {
  CameraBrain& brain = MakeBrain(BlendStyle::Linear, 1.0f);
  MakeCamera("a", 10, {0, 0, 0});
  VirtualCamera& b = MakeCamera("b", 20, {10, 0, 0});
  // A and b appear in the same frame, so the brain cuts straight to b and a has never been live.
  engine().Step();
  Destroy(&b.gameObject());
  engine().Step();  // destroyed at the end of this frame
  engine().Step();
  EXPECT_TRUE(brain.isBlending());
  // The blend to a leaves from where b last was. The tolerance leaves room for one frame of it: 10
  // / 60 is about 0.17.
  EXPECT_NEAR(MainPosition().x, 10.0f, 0.2f);
}

// The picture and the rays of touch input must see through one lens: a drawn Camera on the
// brain's object takes the live camera's lens, blends included.
TEST_F(CameraBrainTest, TheDrawnCameraSeesThroughTheLiveLens) {
  CameraBrain& brain = MakeBrain(BlendStyle::Cut);
  // The drawn camera sits on the same object as the brain, which is how it comes to receive the
  // lens.
  auto& drawn = brain.gameObject().AddComponent<render::Camera>();
  VirtualCamera& cam = MakeCamera("cam", 10, {0, 1, 0});
  // In this order the values are the field of view, the near plane and the far plane.
  cam.lens = {40.0f, 0.1f, 200.0f};
  engine().Step();
  EXPECT_FLOAT_EQ(drawn.fieldOfView, 40.0f);
  EXPECT_FLOAT_EQ(drawn.nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(drawn.farClipPlane, 200.0f);
  EXPECT_FLOAT_EQ(CameraRig::Main().lens().fieldOfView, drawn.fieldOfView);
}

}  // namespace
}  // namespace cantoss::camera
