// The shipped match's throw, pull by pull: a pull of so many pixels of the 540 x 960 window,
// seen from the player's camera, and the tape where the can comes to rest. The tuning holds
// when every tape has a window of pulls a person can find again, nearer tapes take shorter
// pulls, and the six tapes spread over most of the full-power pull.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "match/can/Throwable.h"
#include "match/can/ThrowableReviveSpot.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/controller/PrizeSetupGuard.h"
#include "match/launcher/ArrowWorldPanel.h"
#include "match/launcher/CanArrowThrower.h"
#include "match/slots/SlotVolume.h"
#include "match/slots/TapeBump.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/tween/Ease.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

constexpr float kWindowHeight = 960.0f;  // pixels
constexpr int kStep = 2;                 // pixels between two pulls tried

class ShippedThrowTuningTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(engine().LoadSceneNow("match"), "");
    engine().StepFrames(2);
    // The throws below run while the match is still in setup; the follow camera they turn
    // on would make the setup guard take every prize for out of reach and end the match.
    for (PrizeSetupGuard* guard : FindObjectsOfType<PrizeSetupGuard>()) guard->SetEnabled(false);
    game = CanThrowGameManager::Instance();
    ASSERT_NE(game, nullptr);
    thrower = game->thrower.get();
    can = game->startingThrowable.get();
    ASSERT_TRUE(thrower && can && thrower->arrowPanel && game->playerGameplayCamera);
    can->onCanStop.AddListener([this] { ++ends; });
    game->reviveSpot->OnRevive.AddListener([this] {
      ++ends;
      fellOff = true;
    });
  }

  // World units at the launcher's screen depth per pixel of the window, through the lens
  // the player aims with.
  float WorldPerPixel() const {
    const float fov = game->playerGameplayCamera->fieldOfView() * Mathf::Deg2Rad;
    return 2.0f * thrower->screenDepth.distance * std::tan(fov / 2) / kWindowHeight;
  }
  float PowerOfPull(float pixels) const {
    const float ratio = Mathf::Clamp01(pixels * WorldPerPixel() / thrower->distancePowerScaler);
    return tween::Ease::EasedValue(0.0f, 1.0f, ratio, thrower->arrowFillEaseType);
  }

  // The tape (1..6) where a straight pull of `pixels` leaves the can, 0 between tapes or
  // short of the first, -1 off the table; seconds is how long the throw took.
  int Throw(float pixels, float& seconds) { return ThrowWithPower(PowerOfPull(pixels), seconds); }
  // The same for a straight throw of the given share of the full force, which is also what
  // the rival throws when its random yaw comes out 0.
  int ThrowWithPower(float power, float& seconds) {
    EXPECT_TRUE(engine().StepUntil([&] { return thrower->IsProvided() && !can->IsThrown(); }, 600));
    engine().StepFrames(2);
    const int before = ends;
    fellOff = false;
    thrower->MouseDown();
    thrower->arrowPanel->OverrideRatioValue(power);
    thrower->OnMouseRelease();
    int frames = 0;
    EXPECT_TRUE(engine().StepUntil([&] { return ++frames, ends > before; }, 60 * 30));
    seconds = static_cast<float>(frames) / 60.0f;
    if (fellOff) return -1;
    const Vector3 at = can->transform().position();
    for (size_t i = 0; i < game->tapes.size(); ++i) {
      const TapeBump* tape = game->tapes[i].get();
      const auto* volume = tape->SlotVolume->GetComponent<physics3d::BoxCollider>();
      const float half = volume->size->z / 2;
      if (std::fabs(at.z - tape->transform().position().z) <= half) return static_cast<int>(i) + 1;
    }
    return 0;
  }

  CanThrowGameManager* game = nullptr;
  CanArrowThrower* thrower = nullptr;
  Throwable* can = nullptr;
  int ends = 0;
  bool fellOff = false;
};

TEST_F(ShippedThrowTuningTest, EveryTapeHasAWindowOfPullsAndTheyFollowTheTable) {
  const float fullPull = thrower->distancePowerScaler / WorldPerPixel();
  ASSERT_EQ(game->tapes.size(), 6u);
  std::vector<int> pixelsOn(7, 0), firstOn(7, -1), lastOn(7, -1);
  std::string row;  // one character per pull tried
  float slowest = 0;
  for (int px = 0; px <= static_cast<int>(fullPull) + 20; px += kStep) {
    float seconds = 0;
    const int tape = Throw(static_cast<float>(px), seconds);
    slowest = std::max(slowest, seconds);
    row += tape < 0 ? 'X' : tape == 0 ? '-' : static_cast<char>('0' + tape);
    if (tape <= 0) continue;
    pixelsOn[tape] += kStep;
    if (firstOn[tape] < 0) firstOn[tape] = px;
    lastOn[tape] = px;
  }
  // For the designer: the whole table at a glance.
  std::printf("full power at %.0f px; pulls 0, %d, %d ... px: %s\n", fullPull, kStep, 2 * kStep, row.c_str());
  SCOPED_TRACE(row);
  for (int tape = 1; tape <= 6; ++tape) {
    SCOPED_TRACE("tape " + std::to_string(tape));
    EXPECT_GE(pixelsOn[tape], 10) << "a window a person can find again";
    if (tape > 1) {
      const float mid = 0.5f * static_cast<float>(firstOn[tape] + lastOn[tape]);
      const float midBefore = 0.5f * static_cast<float>(firstOn[tape - 1] + lastOn[tape - 1]);
      EXPECT_GT(mid, midBefore) << "a farther tape takes a longer pull";
    }
  }
  EXPECT_LE(static_cast<float>(firstOn[1]), 0.25f * fullPull) << "the first tape is near the start of the pull";
  EXPECT_GE(static_cast<float>(lastOn[6]), 0.75f * fullPull) << "the last near full power";
  EXPECT_LE(slowest, 4.0f) << "a throw is over within a few seconds";
}

// The rival throws a random 0.3 .. 1 share of the full force. If its weakest throw already
// flew past the first tapes, a player would put the dearest prizes there and never lose
// them; if its strongest fell short of the last tape, the far prizes would be as safe. So
// the share range spans the table and every tape takes a fair cut of it.
TEST_F(ShippedThrowTuningTest, TheRivalsShareOfTheForceReachesEveryTape) {
  ASSERT_EQ(game->tapes.size(), 6u);
  const auto edge = [&](size_t tape, float side) {
    const TapeBump* t = game->tapes[tape].get();
    return t->transform().position().z + side * t->SlotVolume->GetComponent<physics3d::BoxCollider>()->size->z / 2;
  };
  float seconds = 0;
  const int weakest = ThrowWithPower(0.3f, seconds);
  EXPECT_TRUE(weakest == 0 || weakest == 1) << "the weakest throw rests on tape 1 or short of it; got " << weakest;
  EXPECT_LE(can->transform().position().z, edge(0, +1)) << "the weakest throw gets no farther than tape 1";
  const int strongest = ThrowWithPower(1.0f, seconds);
  EXPECT_TRUE(strongest < 0 || can->transform().position().z >= edge(5, -1))
      << "the strongest throw rests on tape 6, beyond it or off the table; got " << strongest;

  // Shares a hundredth apart, straight down the table: each tape holds a window of them.
  std::vector<int> sharesOn(7, 0);
  std::string row;
  for (int percent = 30; percent <= 100; ++percent) {
    const int tape = ThrowWithPower(static_cast<float>(percent) / 100.0f, seconds);
    row += tape < 0 ? 'X' : tape == 0 ? '-' : static_cast<char>('0' + tape);
    if (tape > 0) ++sharesOn[tape];
  }
  std::printf("rival shares 0.30, 0.31 ... 1.00: %s\n", row.c_str());
  SCOPED_TRACE(row);
  for (int tape = 1; tape <= 6; ++tape) {
    EXPECT_GE(sharesOn[tape], 4) << "tape " << tape << " takes at least 0.04 of the rival's share range";
  }
}

// A finger can pull any way: a full-power throw sideways or back towards the thrower flies
// off the table wherever it goes, and the revive volume under the scene must catch it there
// (a can that misses it falls for ever, and only the roll limit ends the turn).
TEST_F(ShippedThrowTuningTest, AFullPowerThrowInAnyDirectionIsCaughtOffTheTable) {
  for (int degrees = 0; degrees < 360; degrees += 45) {
    SCOPED_TRACE("yaw " + std::to_string(degrees));
    ASSERT_TRUE(engine().StepUntil([&] { return thrower->IsProvided() && !can->IsThrown(); }, 600));
    engine().StepFrames(2);
    const int before = ends;
    const float yaw = static_cast<float>(degrees) * Mathf::Deg2Rad;
    const Vector3 direction(std::sin(yaw), 0.15f, std::cos(yaw));
    can->Body()->isKinematic = false;
    can->Fling(direction.normalized() * thrower->maxThrowForce.Value());
    int frames = 0;
    EXPECT_TRUE(engine().StepUntil([&] { return ++frames, ends > before; }, 60 * 5)) << "caught within 5 s";
    if (degrees != 0) {
      EXPECT_TRUE(fellOff) << "off the table, into the revive volume";
    }
    fellOff = false;
  }
}

}  // namespace
}  // namespace cantoss::testing
