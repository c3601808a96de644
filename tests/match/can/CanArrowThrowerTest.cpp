// The launcher: a synthetic finger pulls back on the can through the scene's touch
// selection, the arrow turns and fills, and the release flings the can; the opponent's
// random throw; the launcher's hold of the can.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FreeCan.h"
#include "TableScene.h"
#include "match/can/FloatReference.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/haptics/Haptics.h"
#include "platform/touch/SyntheticFinger.h"
#include "platform/ui/RectTransform.h"

namespace cantoss::can_tests {
namespace {

using touch::SyntheticFinger;

class CanArrowThrowerTest : public TableSceneTest {
 protected:
  static Vector2 ScreenOf(Vector3 world) { return camera::CameraRig::Main().WorldToScreenPoint(world).xy(); }
  Vector3 WorldOf(Vector2 screen) const {
    Vector3 w;
    EXPECT_TRUE(thrower->screenDepth.Convert(screen, w));
    return w;
  }
  // The pull the launcher measures between two screen points, world units.
  float PullLength(Vector2 from, Vector2 to) const { return (WorldOf(to) - WorldOf(from)).magnitude(); }
  // Screen pixels of a straight pull down the screen that measures `length`.
  float PixelsFor(float length) const {
    const Vector2 at = ScreenOf(kCanStart);
    return length * 100.0f / PullLength(at, at - Vector2(0, 100));
  }
  float ArrowHeight() const { return arrow->pullArrowTransform->sizeDelta().y; }
  void Play(SyntheticFinger& f) { ASSERT_TRUE(engine().StepUntil([&] { return f.done(); }, 600)); }
  // Back at the start point and held again, as after the controller's reset. The world
  // clears a kinematic body's speed at the first physics step that sees the switch, so the
  // thrown can is simulated at least once before, and the frozen one after (two frames
  // always hold a step of 0.02 s).
  void Reset() {
    engine().StepFrames(2);
    spot->ResetPosition(*can);
    thrower->ProvideCan(can);
    engine().StepFrames(2);
  }
  int Haptics(haptics::HapticTypes type) const {
    int n = 0;
    for (const auto& r : haptics::Haptics::Current().history()) n += r.type == type ? 1 : 0;
    return n;
  }
};

TEST_F(CanArrowThrowerTest, APullBackOnTheCanAimsAndReleasesItWithPowerFromThePullLength) {
  const Vector2 press = ScreenOf(kCanStart);
  SyntheticFinger finger;
  finger.Press(press);
  engine().Step();
  ASSERT_TRUE(thrower->IsButtonDown()) << "the finger went down on the can";
  EXPECT_EQ(arrow->UnitInterval(), 0.0f);

  // Straight back, down the screen, to 0.9 of the full-power length in ten frames.
  const Vector2 end = press - Vector2(0, PixelsFor(0.9f * thrower->distancePowerScaler));
  finger.MoveTo(end, 10);
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    engine().Step();
    EXPECT_GE(ArrowHeight(), last) << "the arrow grows with the pull, frame " << i;
    last = ArrowHeight();
  }
  const float ratio = PullLength(press, end) / thrower->distancePowerScaler;
  const float power = ratio * ratio * ratio;
  EXPECT_NEAR(ratio, 0.9f, 1e-4f);
  EXPECT_NEAR(arrow->UnitInterval(), power, 1e-5f);
  EXPECT_NEAR(ArrowHeight(), arrow->maxDistance * power, 1e-3f);
  EXPECT_EQ(arrow->pullArrowTransform->sizeDelta().x, 20.0f) << "the width stays";
  EXPECT_TRUE(Vector3::Approximately(arrow->GetForceDirection(), Vector3::forward(), 1e-4f))
      << "pulled straight back, it points down the table: " << arrow->GetForceDirection();
  EXPECT_EQ(releases, 0);

  finger.Release();
  Play(finger);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(ArrowHeight(), 0.0f) << "the arrow is gone once the can is thrown";
  EXPECT_NEAR(arrow->UnitInterval(), power, 1e-5f) << "though it keeps the power thrown with";
  EXPECT_FALSE(thrower->IsButtonDown());
  EXPECT_FALSE(thrower->IsProvided());
  EXPECT_EQ(thrower->HeldCan(), nullptr);
  EXPECT_TRUE(can->IsThrown());
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(Haptics(haptics::HapticTypes::Vibrate), 1);
  const Vector3 v = body->velocity();
  EXPECT_NEAR(v.z, power * thrower->maxThrowForce.Value(), 0.25f) << v << " (a step of sliding at most)";
  EXPECT_NEAR(v.x, 0.0f, 0.05f) << v;
}

TEST_F(CanArrowThrowerTest, TheArrowPointsAwayFromThePull) {
  const Vector2 press = ScreenOf(kCanStart);
  struct Case {
    const char* what;
    Vector2 pull;  // pixels
    float expectedSideSign;
  };
  const Case cases[] = {
      {"down and left: forward and to the right", {-80, -120}, 1.0f},
      {"down and right: forward and to the left", {80, -120}, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SyntheticFinger finger;
    finger.Press(press).MoveTo(press + c.pull, 3).Hold(1);
    Play(finger);
    // The pull is read as a vector of the pivot's parent, which lies flat on the table.
    const Vector3 pull = WorldOf(press + c.pull) - WorldOf(press);
    const Vector3 expected = arrow->gameObject().transform().rotation() * Vector3(-pull.x, -pull.y, 0).normalized();
    const Vector3 direction = arrow->GetForceDirection();
    EXPECT_TRUE(Vector3::Approximately(direction, expected, 1e-4f)) << direction << " vs " << expected;
    EXPECT_NEAR(direction.y, 0.0f, 1e-5f) << "along the table";
    EXPECT_GT(direction.z, 0.5f);
    EXPECT_EQ(direction.x > 0 ? 1.0f : -1.0f, c.expectedSideSign);
    finger.Release();
    Play(finger);
    EXPECT_GT(Vector3::Dot(body->velocity().normalized(), direction), 0.99f) << "thrown along the arrow";
    Reset();
  }
}

TEST_F(CanArrowThrowerTest, PowerFollowsThePullLengthThroughTheEase) {
  struct Case {
    const char* what;
    float pull;  // share of distancePowerScaler
    float expectedPower;
  };
  const Case cases[] = {
      {"a quarter", 0.25f, 0.015625f},
      {"half", 0.5f, 0.125f},
      {"exactly full", 1.0f, 1.0f},
      {"beyond full", 2.0f, 1.0f},
  };
  const Vector2 press = ScreenOf(kCanStart);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SyntheticFinger finger;
    finger.Press(press).MoveTo(press - Vector2(0, PixelsFor(c.pull * thrower->distancePowerScaler)), 4).Hold(1);
    Play(finger);
    EXPECT_NEAR(arrow->UnitInterval(), c.expectedPower, 2e-4f);
    EXPECT_NEAR(ArrowHeight(), arrow->maxDistance * c.expectedPower, 0.03f);
    finger.Release();
    Play(finger);
    Reset();
  }
}

// A finger back within the cull of where it went down is back on the can: the aim is given
// up while it stays there, and letting go there throws nothing.
TEST_F(CanArrowThrowerTest, AFingerBackOnTheCanGivesTheAimUpAndLettingGoThereThrowsNothing) {
  const Vector2 press = ScreenOf(kCanStart);
  const Vector2 aimed = press - Vector2(0, PixelsFor(0.5f * thrower->distancePowerScaler));
  const Vector2 near = press - Vector2(0, 3);
  const float nearLength = PullLength(press, near);
  struct Case {
    const char* what;
    float cull;
    bool aims;
  };
  const Case cases[] = {
      {"a pull of exactly the cull aims", nearLength, true},
      {"a pull just below it does not", std::nextafter(nearLength, 1.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    thrower->dragDistanceMinCull = c.cull;
    const int releasesBefore = releases;
    SyntheticFinger finger;
    finger.Press(press).MoveTo(aimed, 3).Hold(1);
    Play(finger);
    ASSERT_NEAR(arrow->UnitInterval(), 0.125f, 2e-4f);
    finger.MoveTo(near, 1).Hold(1);  // straight back to a short pull
    Play(finger);
    if (c.aims) {
      const float r = nearLength / thrower->distancePowerScaler;
      EXPECT_FLOAT_EQ(arrow->UnitInterval(), r * r * r);
      EXPECT_GT(ArrowHeight(), 0.0f);
    } else {
      EXPECT_EQ(arrow->UnitInterval(), 0.0f);
      EXPECT_EQ(ArrowHeight(), 0.0f) << "the arrow goes while the finger is on the can";
    }
    finger.Release();
    Play(finger);
    EXPECT_FALSE(thrower->IsButtonDown());
    EXPECT_EQ(ArrowHeight(), 0.0f) << "no arrow left behind either way";
    if (c.aims) {
      EXPECT_EQ(releases, releasesBefore + 1);
      EXPECT_TRUE(can->IsThrown());
      Reset();
    } else {
      EXPECT_EQ(releases, releasesBefore) << "no release reported";
      EXPECT_FALSE(can->IsThrown());
      EXPECT_TRUE(body->isKinematic);
      EXPECT_EQ(thrower->HeldCan(), can) << "the can is still held";
      // And the player may aim again at once.
      finger.Press(press).MoveTo(aimed, 3).Hold(1).Release();
      Play(finger);
      EXPECT_EQ(releases, releasesBefore + 1);
      EXPECT_TRUE(can->IsThrown());
      Reset();
    }
  }
}

TEST_F(CanArrowThrowerTest, ATapOnTheCanThrowsNothing) {
  SyntheticFinger finger;
  finger.Press(ScreenOf(kCanStart)).Hold(3).Release();
  Play(finger);
  EXPECT_EQ(releases, 0);
  EXPECT_FALSE(thrower->IsButtonDown());
  EXPECT_FALSE(can->IsThrown());
  EXPECT_TRUE(thrower->IsProvided());
}

// Released from code with no finger to measure (the path the tests and scene wiring may
// take), the launcher throws with the power it has: none after a fresh MouseDown.
TEST_F(CanArrowThrowerTest, AReleaseWithoutAFingerSetsTheCanFreeWithNoSpeed) {
  thrower->MouseDown();
  thrower->OnMouseRelease();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(arrow->UnitInterval(), 0.0f);
  EXPECT_TRUE(can->IsThrown());
  EXPECT_FALSE(body->isKinematic);
  StepSeconds(0.5f);
  EXPECT_LT(body->velocity().magnitude(), 0.05f);
  EXPECT_TRUE(Vector3::Approximately(Vector3::Scale(CanPosition(), {1, 0, 1}), Vector3::zero(), 0.05f)) << CanPosition();
  ASSERT_TRUE(engine().StepUntil([&] { return stops > 0; }, 120)) << "found at rest after the grace time";
  EXPECT_EQ(stops, 1);
}

TEST_F(CanArrowThrowerTest, ResetRatioValueEmptiesTheArrowButKeepsThePower) {
  const Vector2 press = ScreenOf(kCanStart);
  SyntheticFinger finger;
  finger.Press(press).MoveTo(press - Vector2(0, PixelsFor(thrower->distancePowerScaler)), 4).Hold(1);
  Play(finger);
  ASSERT_FLOAT_EQ(arrow->UnitInterval(), 1.0f);
  thrower->ResetRatioValue();
  EXPECT_EQ(ArrowHeight(), 0.0f);
  EXPECT_EQ(arrow->UnitInterval(), 1.0f);
  finger.Release();  // lifted at the start of the next frame, before any aiming
  Play(finger);
  EXPECT_GT(body->velocity().z, 0.9f * thrower->maxThrowForce.Value()) << "thrown with the old full power";
}

TEST_F(CanArrowThrowerTest, TheOpponentThrowsWithinItsFanAndShareOfForce) {
  const float force = thrower->maxThrowForce.Value();
  const float fan = thrower->angleOffset.Value();
  // Throws from one seed: (yaw degrees, share of the force) each.
  auto throwMany = [&](uint32_t seed, int count) {
    Random::InitState(seed);
    std::vector<std::pair<float, float>> throws;
    for (int i = 0; i < count; ++i) {
      Reset();
      thrower->ThrowInRandomArcDirection();
      const Vector3 v = body->velocity();
      EXPECT_EQ(v.y, 0.0f) << "a horizontal throw";
      throws.emplace_back(std::atan2(v.x, v.z) * Mathf::Rad2Deg, v.magnitude() / force);
    }
    return throws;
  };
  const auto throws = throwMany(7, 200);
  float minYaw = 1e9f, maxYaw = -1e9f, minShare = 1e9f, maxShare = -1e9f;
  for (const auto& [yaw, share] : throws) {
    EXPECT_LE(std::fabs(yaw), fan + 1e-3f);
    EXPECT_GE(share, 0.3f - 1e-5f);
    EXPECT_LE(share, 1.0f + 1e-5f);
    minYaw = std::min(minYaw, yaw), maxYaw = std::max(maxYaw, yaw);
    minShare = std::min(minShare, share), maxShare = std::max(maxShare, share);
  }
  EXPECT_LT(minYaw, -0.9f * fan);
  EXPECT_GT(maxYaw, 0.9f * fan);
  EXPECT_LT(minShare, 0.35f);
  EXPECT_GT(maxShare, 0.95f);
  EXPECT_EQ(releases, 200);
  EXPECT_EQ(throwMany(7, 5), std::vector(throws.begin(), throws.begin() + 5)) << "the same seed throws the same";

  thrower->angleOffset.constantValue = 0;
  for (const auto& [yaw, share] : throwMany(8, 20)) EXPECT_EQ(yaw, 0.0f) << "straight down the table";
}

TEST_F(CanArrowThrowerTest, ThePlayersReleaseIsReportedBeforeTheThrowTheOpponentsAfter) {
  struct Seen {
    bool thrown;
    bool held;
  };
  std::vector<Seen> seen;
  thrower->onRelease.AddListener([&] { seen.push_back({can->IsThrown(), thrower->HeldCan() != nullptr}); });

  SyntheticFinger finger;
  const Vector2 press = ScreenOf(kCanStart);
  finger.Press(press).MoveTo(press - Vector2(0, PixelsFor(0.5f * thrower->distancePowerScaler)), 3).Release();
  Play(finger);
  Reset();
  thrower->ThrowInRandomArcDirection();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].thrown) << "player: raised before the fling";
  EXPECT_TRUE(seen[0].held);
  EXPECT_TRUE(seen[1].thrown) << "opponent: raised after the fling";
  EXPECT_TRUE(seen[1].held) << "and before the can is let go";
  EXPECT_EQ(Haptics(haptics::HapticTypes::Vibrate), 2);
}

TEST_F(CanArrowThrowerTest, WithoutACanAReleaseOnlyReportsAndTheOpponentDoesNothing) {
  thrower->ThrowInRandomArcDirection();
  ASSERT_EQ(releases, 1);
  StepSeconds(0.5f);
  const Vector3 flying = body->velocity();

  // No can held now: the player's release is still reported, and nothing else happens.
  thrower->MouseDown();
  thrower->OnMouseRelease();
  EXPECT_EQ(releases, 2);
  EXPECT_EQ(body->velocity(), flying);
  EXPECT_EQ(Haptics(haptics::HapticTypes::Vibrate), 1);

  thrower->ThrowInRandomArcDirection();
  EXPECT_EQ(releases, 2) << "nothing to throw, nothing to report";
  EXPECT_EQ(body->velocity(), flying);

  // A second release without a MouseDown in between is no release.
  thrower->OnMouseRelease();
  EXPECT_EQ(releases, 2);
}

TEST_F(CanArrowThrowerTest, HoldingTheCanAndTheFingerState) {
  body->drag = 3;
  body->angularDrag = 2;
  thrower->ProvideCan(can);
  EXPECT_EQ(body->drag, 0.0f) << "the last throw's damping is cleared";
  EXPECT_EQ(body->angularDrag, 0.0f);
  EXPECT_TRUE(thrower->IsProvided());
  EXPECT_EQ(thrower->HeldCan(), can);

  arrow->OverrideRatioValue(0.7f);
  thrower->MouseDown();
  EXPECT_EQ(arrow->UnitInterval(), 0.0f) << "a new press starts from no power";
  arrow->OverrideRatioValue(0.5f);
  thrower->MouseDown();
  EXPECT_EQ(arrow->UnitInterval(), 0.5f) << "a press already down changes nothing";

  ASSERT_TRUE(arrow->gameObject().activeSelf());
  thrower->SetEnabled(false);
  EXPECT_FALSE(arrow->gameObject().activeSelf()) << "the arrow goes with the launcher";
}

// --- tuning values shared through an asset ---------------------------------------

class LauncherDataTest : public testing::EngineTest {};

TEST_F(LauncherDataTest, AForceSharedThroughAnAssetIsReadAtEachThrow) {
  auto asset = std::make_unique<FloatVariable>();
  FloatVariable* shared = asset.get();
  shared->Value = 10;
  Resources::AddAsset("tuning/throw_force.json", std::move(asset));
  // As scene data writes it.
  LoadScene(R"({"objects": [{"name": "Launcher", "components": [
      {"type": "CanArrowThrower", "maxThrowForce": {"useConstant": false, "variable": "tuning/throw_force.json"},
       "angleOffset": {"constantValue": 0}}]}]})");
  auto* thrower = engine().FindObjectOfType<CanArrowThrower>();
  ASSERT_NE(thrower, nullptr);
  EXPECT_EQ(thrower->maxThrowForce.variable.get(), shared);

  // Each throw below makes the same draws, so its speed is the force times one share.
  auto throwSpeed = [&] {
    FreeCan free;
    thrower->ProvideCan(free.can);
    Random::InitState(3);
    thrower->ThrowInRandomArcDirection();
    return free.body->velocity().z;
  };
  const float at10 = throwSpeed();
  EXPECT_GE(at10, 3.0f);
  EXPECT_LE(at10, 10.0f);
  shared->Value = 20;  // an upgrade bought
  EXPECT_FLOAT_EQ(throwSpeed(), 2 * at10) << "read at the throw, not cached";

  // Told to use an asset that is not there, the reference falls back on its constant.
  thrower->maxThrowForce.variable.reset();
  thrower->maxThrowForce.constantValue = 5;
  EXPECT_FLOAT_EQ(throwSpeed(), at10 / 2);
}

}  // namespace
}  // namespace cantoss::can_tests
