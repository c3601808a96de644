// Placing prizes during setup: a synthetic finger picks a prize out of the box, drags it
// along the plane over the table into a tape's slot, and the slot takes it over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/controller/CanThrowGameManager.h"
#include "match/levels/LevelsData.h"
#include "match/prizes/LookAtConstraint.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Resources.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/touch/DragUpdater.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/FingerSelector.h"
#include "platform/touch/RigidbodyChaser.h"
#include "platform/touch/SyntheticFinger.h"
#include "platform/touch/TouchPlane.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Seen from 10 m straight above (screen up is world +z): a table top at y = 0 tagged
// "Table", two tapes across it at z = 1 and z = 2, the drag plane 0.3 m over the table,
// the prize selector, and the match controller wiring them, with a level of three prizes
// (duck 10, ball 5, gem 75) and two slots to fill, spawned in a box beside the tapes.
class PrizePlacementTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera::CameraRig::Main().SetPose({0, 10, 0}, Quaternion::Euler(90, 0, 0));
    auto levels = std::make_unique<LevelsData>();
    LevelsData::Data level;
    level.PrizeTypes = {"duck", "ball", "gem"};
    level.PrizeSlotCount = 2;
    levels->levels.push_back(level);
    Resources::AddAsset("levels/placement_test.json", std::move(levels));
    LoadScene(R"({"objects": [
      {"name": "Table", "tag": "Table", "position": [0, -0.05, 0],
       "components": [{"type": "BoxCollider", "size": [4, 0.1, 6]}]},
      {"id": "plane", "name": "Over Table Plane", "position": [0, 0.3, 0], "components": [{"type": "TouchPlane"}]},
      {"id": "tape1", "name": "Tape 1", "template": "templates/tape.json", "position": [0, 0, 1]},
      {"id": "tape2", "name": "Tape 2", "template": "templates/tape.json", "position": [0, 0, 2]},
      {"id": "selector", "name": "Prize Selector", "components": [{"type": "FingerSelector"}]},
      {"name": "Prize Manager", "position": [-0.6, 0.15, -0.5], "components": [
        {"type": "PrizeManager", "rewardsDatabase": "data/rewards.json", "spawnArea": [0.6, 0, 0.2]}]},
      {"name": "Match", "components": [{"type": "CanThrowGameManager", "OverTablePlane": "@plane",
        "tapes": ["@tape1", "@tape2"], "selectPrizeByFinger": "@selector", "levelsData": "levels/placement_test.json"}]}
    ]})");
    match = CanThrowGameManager::Instance();
    for (TapeBump* t : FindObjectsOfType<TapeBump>()) (t->gameObject().name() == "Tape 1" ? slot : slot2) = t->PrizeSlot.get();
    for (PrizeSlot* s : {slot, slot2}) {
      s->onRewardPopulated.AddListener([this](int32_t v) { populated.push_back(v); });
      s->onRewardEnterArea.AddListener([this] { ++entered; });
    }
    engine().Step();  // the controller's first run spawns the level's prizes
    for (const Ref<Prize>& p : PrizeManager::Instance()->enabledPrizes) {
      const std::string& id = p->data().ID;
      (id == "duck" ? duck : id == "ball" ? ball : gem) = p.get();
    }
    ASSERT_TRUE(duck && ball && gem);
    StepSeconds(0.5f);  // they settle on the table
  }

  static Vector2 ScreenOf(Vector3 world) { return camera::CameraRig::Main().WorldToScreenPoint(world).xy(); }
  void Play(touch::SyntheticFinger& f) { ASSERT_TRUE(engine().StepUntil([&] { return f.done(); }, 500)); }
  static bool LabelShown(const Prize& p) { return p.priceText->gameObject().activeSelf(); }

  CanThrowGameManager* match = nullptr;
  PrizeSlot* slot = nullptr;
  PrizeSlot* slot2 = nullptr;
  Prize* duck = nullptr;
  Prize* ball = nullptr;
  Prize* gem = nullptr;
  std::vector<int32_t> populated;
  int entered = 0;
};

TEST_F(PrizePlacementTest, APrizeDraggedIntoASlotIsFrozenThereAndReportedOnce) {
  EXPECT_FALSE(LabelShown(*duck)) << "hidden until picked up";
  EXPECT_EQ(duck->multiUpdate->plane.get(), match->OverTablePlane.get()) << "dragged along the match's plane";
  touch::SyntheticFinger finger;
  finger.Press(ScreenOf(duck->transform().position())).MoveTo(ScreenOf({-0.4f, 0.3f, 0.4f}), 8);
  Play(finger);
  EXPECT_TRUE(duck->selectableByFinger->isSelected());
  EXPECT_TRUE(LabelShown(*duck)) << "shown while held";
  EXPECT_TRUE(slot->isGameManagerSelectionActive()) << "the controller opened the slots";
  EXPECT_NEAR(duck->transform().position().y, 0.3f, 0.02f) << "carried on the plane over the table";

  // Across the slot and beyond: once taken over, the prize no longer follows the finger.
  finger.MoveTo(ScreenOf({0, 0.3f, 1}), 12).MoveTo(ScreenOf({0.8f, 0.3f, -0.5f}), 10).Hold(5);
  Play(finger);
  ASSERT_EQ(populated, (std::vector<int32_t>{10}));
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(slot->Prize(), duck);
  EXPECT_TRUE(slot->PrizePopulated());
  EXPECT_TRUE(duck->IsCollected());
  EXPECT_EQ(duck->transform().parent(), &slot->transform());
  EXPECT_TRUE(duck->rigidBody->isKinematic);
  EXPECT_EQ(duck->rigidBody->collisionDetectionMode, physics3d::CollisionDetectionMode::Discrete);
  for (const auto& c : duck->colliders) EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(duck->selectableByFinger->isSelected());
  EXPECT_FALSE(duck->selectableByFinger->enabled());
  EXPECT_FALSE(duck->multiUpdate->enabled());
  EXPECT_FALSE(duck->chaseRigidbody->enabled());
  EXPECT_FALSE(slot->isGameManagerSelectionActive()) << "the take-over let go of the prize";
  EXPECT_FALSE(slot->pointerRenderer->enabled()) << "the pointer hides once a prize is in";
  EXPECT_EQ(match->wealthOnTableLeft(), 10);
  EXPECT_FALSE(match->HasConcludedRewardsSetup()) << "one of two slots";
  finger.Release();
  Play(finger);

  StepSeconds(0.6f);  // the placing glide (0.45 s)
  EXPECT_TRUE(Vector3::Approximately(duck->transform().localPosition(), {0, duck->LocalYOffsetForPlacement, 0}, 1e-4f))
      << duck->transform().localPosition();
  EXPECT_TRUE(Vector3::Approximately(duck->transform().localScale(), Vector3::one(), 1e-4f)) << "the punch is over";
  EXPECT_LT(Quaternion::Angle(duck->transform().rotation(), Quaternion::Euler(duck->localRoationWhileSelectedOnTable)), 0.1f);
  EXPECT_TRUE(LabelShown(*duck));
  EXPECT_EQ(duck->priceText->text, "10");

  // Frozen for good: no longer pickable, and another prize's selection leaves its label be.
  EXPECT_EQ(match->selectPrizeByFinger->FindSelectable(ScreenOf(duck->transform().position())), nullptr);
  finger.Press(ScreenOf(ball->transform().position())).Hold(3).Release();
  Play(finger);
  EXPECT_FALSE(LabelShown(*ball)) << "shown while held, hidden when let go";
  EXPECT_TRUE(LabelShown(*duck));
  EXPECT_EQ(populated.size(), 1u) << "reported once";

  // The second slot ends setup: the prize left over shrinks away.
  const Ref<GameObject> leftOver(&gem->gameObject());
  finger.Press(ScreenOf(ball->transform().position()))
      .MoveTo(ScreenOf({-0.6f, 0.3f, 2}), 12)
      .MoveTo(ScreenOf({0, 0.3f, 2}), 8)
      .Hold(3)
      .Release();
  Play(finger);
  EXPECT_EQ(populated, (std::vector<int32_t>{10, 5}));
  EXPECT_EQ(slot2->Prize(), ball);
  EXPECT_TRUE(match->HasConcludedRewardsSetup());
  EXPECT_EQ(match->rewardsLeftCount(), 2);
  EXPECT_EQ(match->wealthOnTableLeft(), 15);
  StepSeconds(1);
  EXPECT_FALSE(leftOver) << "shrunk and destroyed";
  EXPECT_EQ(PrizeManager::Instance()->enabledPrizes.size(), 2u);
  EXPECT_TRUE(Vector3::Approximately(duck->transform().localScale(), Vector3::one(), 1e-4f)) << "placed prizes stay";
  EXPECT_TRUE(Vector3::Approximately(ball->transform().localScale(), Vector3::one(), 1e-4f));
}

// Let go of over the full slot, the prize goes back to the box at once (the manager's spawn
// box: x -0.9..-0.3, z -0.6..-0.4) instead of lying on the table in the way.
TEST_F(PrizePlacementTest, AFullSlotTakesNoSecondPrizeSendsItBackToTheBoxAndSaysSo) {
  slot->ProvidePrize(duck);
  ASSERT_EQ(populated.size(), 1u);
  slot->pointerRenderer->SetEnabled(true);
  touch::SyntheticFinger finger;
  finger.Press(ScreenOf(ball->transform().position())).MoveTo(ScreenOf({0, 0.3f, 1}), 20).Hold(5);
  Play(finger);
  EXPECT_EQ(entered, 1);
  EXPECT_FALSE(slot->pointerRenderer->enabled());
  EXPECT_NEAR(ball->transform().position().z, 1.0f, 0.1f) << "held over the full slot";
  finger.Release();
  Play(finger);
  const Vector3 back = ball->transform().position();
  EXPECT_TRUE(back.x > -0.91f && back.x < -0.29f && back.z > -0.61f && back.z < -0.39f) << back;
  EXPECT_FALSE(ball->selectableByFinger->isSelected());
  EXPECT_EQ(populated.size(), 1u);
  EXPECT_EQ(slot->Prize(), duck);
  EXPECT_FALSE(ball->IsCollected());
  EXPECT_FALSE(ball->rigidBody->isKinematic);
  StepSeconds(0.5f);
  EXPECT_LT((ball->transform().position() - back).magnitude(), 0.2f) << "it stays in the box, not pulled after the finger";

  // Carried across the full slot and let go of elsewhere, it stays where it was dropped.
  finger.Press(ScreenOf(ball->transform().position()))
      .MoveTo(ScreenOf({0, 0.3f, 1}), 20)
      .MoveTo(ScreenOf({0.8f, 0.3f, 1.5f}), 10)
      .Hold(5)
      .Release();
  Play(finger);
  StepSeconds(0.5f);
  EXPECT_NEAR(ball->transform().position().x, 0.8f, 0.1f);
  EXPECT_NEAR(ball->transform().position().z, 1.5f, 0.1f);
}

TEST_F(PrizePlacementTest, EntriesWhileNoPrizeIsHeldOrEntriesAreOffAreIgnored) {
  struct Case {
    const char* what;
    bool selectionActive;
    bool registerEntry;
    const char* tag;
  };
  const Case cases[] = {
      {"a prize pushed in while none is held", false, true, "Prize"},
      {"entries switched off", true, false, "Prize"},
      {"an object with another tag", true, true, "Untagged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slot->SetSelectionActive(c.selectionActive);
    slot->SetShouldRegisterEntry(c.registerEntry);
    ball->gameObject().SetTag(c.tag);
    ball->transform().SetPosition({0, 0.8f, 1});  // falls through the slot's trigger
    ball->rigidBody->SetVelocity(Vector3::zero());
    StepSeconds(0.6f);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(populated.empty());
    EXPECT_FALSE(ball->IsCollected());
    EXPECT_LT(ball->transform().position().y, 0.2f) << "fell onto the table";
  }
  // A tagged object that is no prize is ignored even while a prize is held.
  slot->SetSelectionActive(true);
  slot->SetShouldRegisterEntry(true);
  GameObject& box = GameObject::Create("Not a prize");
  box.SetTag("Prize");
  box.AddComponent<physics3d::Rigidbody>();
  box.AddComponent<physics3d::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
  box.transform().SetPosition({0, 0.8f, 1});
  StepSeconds(0.6f);
  EXPECT_EQ(entered, 0);
  EXPECT_TRUE(populated.empty());
}

TEST_F(PrizePlacementTest, AShownLabelTurnsToFaceTheCamera) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.transform().SetPosition({0, 2, -3});
  ConstraintSource source;
  source.sourceTransform = Ref<Transform>(&cam.transform());
  duck->ProvideLookAtConstraint(source);
  duck->SetTextActive(true);
  engine().Step();
  const Transform& label = duck->priceText->transform();
  const Vector3 away = (label.position() - cam.transform().position()).normalized();
  EXPECT_GT(Vector3::Dot(label.forward(), away), 0.999f) << "its readable side towards the camera";
}

}  // namespace
}  // namespace cantoss
