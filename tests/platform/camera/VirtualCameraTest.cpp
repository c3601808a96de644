// The stages of a virtual camera (follow, look-at with a screen offset, shake) and a camera
// rig authored as scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "support/EngineFixture.h"

namespace cantoss::camera {
namespace {

// Runs virtual cameras through whole engine steps and reads what arrives at CameraRig::Main(). The
// fixture creates a brain, a target and one camera. A test sets fields on the camera, steps the
// engine, and then compares the camera's own transform with the rig's state; the two can differ,
// since shake reaches only the rig. The scene tests use a fixture of their own and build the same
// parts from JSON.
class VirtualCameraTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    brain = &GameObject::Create("Main Camera").AddComponent<CameraBrain>();
    // With a cut there is no blend to wait for, so a single step is enough for the rig to show the
    // camera's placement.
    brain->defaultBlend = {BlendStyle::Cut, 0};
    target = &GameObject::Create("Target").transform();
    cam = &GameObject::Create("Cam").AddComponent<VirtualCamera>();
  }
  // The engine holds the objects behind these three pointers, so the fixture must not delete them.
  CameraBrain* brain = nullptr;
  Transform* target = nullptr;
  VirtualCamera* cam = nullptr;
};

TEST_F(VirtualCameraTest, FollowKeepsTheOffsetFromTheTargetInWorldAxes) {
  cam->follow = target;
  cam->followOffset = {0, 3, -6};
  cam->aim = AimMode::DoNothing;
  target->SetPosition({1, 0, 2});
  target->SetRotation(Quaternion::Euler(0, 90, 0));  // the target's turn does not matter
  engine().Step();
  // Target (1, 0, 2) plus offset (0, 3, -6). Had the offset turned with the target, its 6 units
  // would lie along x instead of z.
  EXPECT_EQ(cam->transform().position(), Vector3(1, 3, -4));
  EXPECT_EQ(CameraRig::Main().state().position, Vector3(1, 3, -4));
  target->SetPosition({5, 0, 2});
  engine().Step();
  EXPECT_EQ(CameraRig::Main().state().position, Vector3(5, 3, -4));
}

TEST_F(VirtualCameraTest, DampingEasesTowardsTheTargetAndForcingAPlacementJumps) {
  cam->follow = target;
  cam->followOffset = {0, 0, 0};
  cam->followDamping = 0.5f;
  engine().Step();
  EXPECT_EQ(cam->transform().position(), Vector3(0, 0, 0)) << "a newly shown camera starts on its target";
  target->SetPosition({10, 0, 0});
  // Thirty frames make up the 0.5 second damping time, which means a step of 1/60 second. The
  // remaining gap is exp(-1), about 0.37, so x should be near 6.32.
  engine().StepFrames(30);  // one time constant: about 63% of the gap
  EXPECT_NEAR(cam->transform().position().x, 10 * (1 - std::exp(-1.0f)), 0.05f);

  cam->ForceCameraPosition({-3, 1, 0}, Quaternion::Euler(0, 45, 0));
  // Read before any step: a forced placement shows in the camera's state at once.
  EXPECT_EQ(cam->state().position, Vector3(-3, 1, 0));
  // Still following: the next update snaps to the target rather than easing from -3.
  engine().Step();
  // Easing for one frame would cover only about 3% of the 13 units and leave x near -2.6, so
  // reaching 10 proves the snap.
  EXPECT_EQ(cam->transform().position(), Vector3(10, 0, 0));
}

TEST_F(VirtualCameraTest, ForcedPlacementHoldsWithoutAFollowTarget) {
  // With no follow target and no aim, no stage overwrites the forced pose during the step.
  cam->aim = AimMode::DoNothing;
  const Quaternion turn = Quaternion::Euler(10, 20, 0);
  cam->ForceCameraPosition({2, 2, 2}, turn);
  engine().Step();
  EXPECT_EQ(CameraRig::Main().state().position, Vector3(2, 2, 2));
  EXPECT_LT(Quaternion::Angle(CameraRig::Main().state().rotation, turn), 1e-3f);
}

TEST_F(VirtualCameraTest, ComposerPutsTheLookAtTargetAtTheScreenOffset) {
  const Vector2 offsets[] = {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.8f}, {0.9f, 0.1f}};
  // No follow target is set, so the camera stays where it is placed and only its rotation can
  // bring the target to the wanted point.
  cam->lookAt = target;
  cam->transform().SetPosition({0, 4, -8});
  target->SetPosition({1, 0, 3});
  ASSERT_TRUE(cam->hasComposer());
  for (const Vector2 o : offsets) {
    // The camera is reused from one offset to the next, so the aim has to reach each new offset
    // within a single step.
    cam->SetScreenOffset(o);
    engine().Step();
    const Vector3 onScreen = CameraRig::Main().WorldToScreenPoint(target->position());
    // Offsets are fractions of the screen from the bottom-left corner: 0.25 across is pixel 270,
    // and 0.8 up is pixel 1536.
    EXPECT_NEAR(onScreen.x, o.x * 1080, 0.5f) << o;
    EXPECT_NEAR(onScreen.y, o.y * 1920, 0.5f) << o;
    // A point behind the camera can project to the same pixels, so the position alone would not
    // prove that the target is in view.
    EXPECT_GT(onScreen.z, 0);
  }
  cam->aim = AimMode::DoNothing;
  EXPECT_FALSE(cam->hasComposer());
}

TEST_F(VirtualCameraTest, NoiseShakesTheOutputOnlyAndStopsAtZeroGain) {
  cam->aim = AimMode::DoNothing;
  cam->transform().SetPosition({0, 1, 0});
  engine().Step();
  const CameraState still = CameraRig::Main().state();

  cam->SetNoiseAmplitudeGain(2.0f);
  float largest = 0;
  for (int i = 0; i < 12; ++i) {
    engine().Step();
    const CameraState shaken = CameraRig::Main().state();
    // Keeps the largest angle over the twelve frames, because a shake may pass close to its rest
    // pose in any single one.
    largest = std::max(largest, Quaternion::Angle(shaken.rotation, still.rotation));
    EXPECT_LT(Quaternion::Angle(shaken.rotation, still.rotation), 3.0f) << "about a degree per gain of two";
  }
  EXPECT_GT(largest, 0.2f);
  EXPECT_EQ(cam->transform().position(), Vector3(0, 1, 0)) << "the shake never moves the camera itself";

  cam->SetNoiseAmplitudeGain(0.0f);
  engine().Step();
  // Compared exactly: at zero gain the shake must add nothing at all, not just very little.
  EXPECT_EQ(CameraRig::Main().state().position, still.position);
  EXPECT_EQ(CameraRig::Main().state().rotation, still.rotation);
}

TEST_F(VirtualCameraTest, TheSameShakeEveryRun) {
  auto run = [&] {
    GameObject& go = GameObject::Create("Shaky");
    auto& c = go.AddComponent<VirtualCamera>();
    // Above the default of 10 that the fixture's camera has, so the rig shows this camera.
    c.priority = 50;
    c.noise = {1.5f, 2.0f};
    std::vector<Vector3> positions;
    for (int i = 0; i < 10; ++i) {
      engine().Step();
      positions.push_back(CameraRig::Main().state().position);
    }
    Destroy(&go);
    // Lets the first camera go before the next run adds another with the same priority.
    engine().Step();
    return positions;
  };
  // The second run starts eleven steps later, so equal positions mean the shake does not depend on
  // how long the engine has been running.
  EXPECT_EQ(run(), run());
}

class CameraSceneTest : public testing::EngineTest {};

TEST_F(CameraSceneTest, ARigAuthoredInSceneData) {
  LoadScene(R"({"objects": [
    {"id": "player", "name": "Player", "position": [0, 0, 5]},
    {"id": "main", "name": "Main Camera", "tag": "MainCamera",
     "components": [{"type": "CameraBrain", "defaultBlend": {"style": "Linear", "time": 0.5}}]},
    {"id": "setup", "name": "Setup Camera", "position": [0, 10, 0],
     "components": [{"type": "VirtualCamera", "priority": 20, "aim": "DoNothing",
                     "lens": {"fieldOfView": 35}}]},
    {"id": "follow", "name": "Follow Camera", "active": false,
     "components": [{"type": "VirtualCamera", "followOffset": [0, 2, -4], "screenY": 0.4,
                     "noise": {"amplitudeGain": 0}}]}
  ]})");
  engine().Step();
  auto* brain = engine().Find("Main Camera")->GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Linear);
  EXPECT_EQ(brain->activeVirtualCamera()->gameObject().name(), "Setup Camera");
  EXPECT_FLOAT_EQ(CameraRig::Main().lens().fieldOfView, 35);

  // Shown by activating its object; priority 10 loses to 20, so hide the setup camera.
  engine().Find("Setup Camera")->SetActive(false);
  GameObject* follow = nullptr;
  // The object is still inactive here, and the engine's object list includes it all the same.
  for (const auto& go : engine().objects()) {
    if (go->name() == "Follow Camera") follow = go.get();
  }
  ASSERT_NE(follow, nullptr);
  // Targets set as a camera action does (scene references to a Transform wait on the core).
  auto* followCam = follow->GetComponent<VirtualCamera>();
  followCam->follow = &engine().Find("Player")->transform();
  followCam->lookAt = followCam->follow;
  follow->SetActive(true);
  // Longer than the 0.5 second linear blend set in the scene, so the change of camera has finished
  // before the checks.
  StepSeconds(0.6f);
  EXPECT_EQ(brain->activeVirtualCamera()->gameObject().name(), "Follow Camera");
  EXPECT_FALSE(brain->isBlending());
  // Player (0, 0, 5) plus followOffset (0, 2, -4).
  EXPECT_EQ(CameraRig::Main().state().position, Vector3(0, 2, 1));
  // The screenY of 0.4 puts the player at pixel 768 from the bottom. The amplitudeGain of 0 keeps
  // shake out of this figure.
  EXPECT_NEAR(CameraRig::Main().WorldToScreenPoint({0, 0, 5}).y, 0.4f * 1920, 0.5f);
}

TEST_F(CameraSceneTest, BadCameraDataIsRejectedWithItsPlace) {
  // A load that fails returns its message as text, and the message has to name the offending key.
  const std::string error = engine().LoadSceneFromJson(R"({"objects": [
    {"name": "Cam", "components": [{"type": "VirtualCamera", "aim": "Sideways"}]}]})", "bad");
  EXPECT_NE(error.find("aim"), std::string::npos) << error;
  EXPECT_EQ(engine().Find("Cam"), nullptr) << "nothing built half-way";
}

}  // namespace
}  // namespace cantoss::camera
