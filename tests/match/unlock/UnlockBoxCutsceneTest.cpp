// The unlock box: the match publishes whether a win unlocks a prize, and a won prize is put
// in its box at the end of the winning frame.
#include <gtest/gtest.h>

#include <functional>

#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/unlock/UnlockBoxCutscene.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Resources.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "platform/script/LocalVariables.h"
#include "platform/script/VariablesManager.h"
#include "platform/touch/DragUpdater.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/RigidbodyChaser.h"
#include "support/EngineFixture.h"

namespace cantoss {

// Runs a callback in its Update and another in its LateUpdate: "during the frame".
class FrameProbe : public Component {
 public:
  // Both callbacks run once: each is emptied as it is taken, so a test sets it again for another
  // frame.
  std::function<void()> onUpdate, onLateUpdate;

 public:
  void Update() override {
    // The member is emptied before the call, so a callback may install its successor for the next
    // frame without having it wiped afterwards.
    if (auto f = std::exchange(onUpdate, nullptr)) f();
  }
  void LateUpdate() override {
    if (auto f = std::exchange(onLateUpdate, nullptr)) f();
  }
};
// The fixture's scene text creates the probe by this type name.
CANTOSS_TYPE(FrameProbe) { t.Base<Component>(); }

namespace {

class UnlockBoxCutsceneTest : public testing::EngineTest {
 protected:
  // The box is moved and turned away from the origin so that local and world values differ, and a
  // mix-up between the two shows in the placement checks.
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(R"({"objects": [
      {"id": "box", "template": "templates/unlock_box.json", "position": [2, 1, 3], "rotation": [0, 90, 0]},
      {"name": "Probe", "components": [{"type": "FrameProbe"}]}
    ]})");
    cutscene = UnlockBoxCutscene::Instance();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(cutscene, nullptr);
    probe = FindObjectOfType<FrameProbe>();
  }
  UnlockBoxCutscene* cutscene = nullptr;
  FrameProbe* probe = nullptr;
};

TEST_F(UnlockBoxCutsceneTest, PublishesWhetherThisMatchUnlocksAPrize) {
  // True comes first, so the second pass also proves that false overwrites an earlier value.
  for (bool unlocking : {true, false}) {
    cutscene->SetNextLevelUpUnlocksGlobalVariable(unlocking);
    const script::VariableValue v = script::VariablesManager::GetGlobal("NextLevelUnlocks");
    EXPECT_EQ(v.type(), script::VariableType::Bool);
    EXPECT_EQ(v.AsBool(), unlocking);
  }
  // A variable local to the box's own object, as a designer may point it.
  auto& locals = cutscene->gameObject().AddComponent<script::LocalVariables>();
  // Declared as false, so the true read back below must come from the call.
  locals.Declare({"unlocks", script::VariableType::Bool, false, false});
  cutscene->nextLevelUnlocks = script::VariableReference::Local("unlocks");
  cutscene->SetNextLevelUpUnlocksGlobalVariable(true);
  EXPECT_TRUE(script::VariablesManager::GetLocal(&cutscene->gameObject(), "unlocks").AsBool());
}

TEST_F(UnlockBoxCutsceneTest, TheUnlockPrizeIsPlacedInItsBoxAtTheEndOfTheWinningFrame) {
  Prize* prize = nullptr;
  // Starts as true so that the test fails if the LateUpdate callback never runs.
  bool placedDuringFrame = true;
  probe->onUpdate = [&] {
    // What the controller does on a win: a fresh prize from the level's template.
    prize = Resources::Load<RewardsDatabase>("data/rewards.json")->SpawnPrize("trophy", {0, 2, 0});
    prize->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    // The label is switched on so that the later check shows the box turned it off.
    prize->SetTextActive(true);
    // Works in two stages: touch is disabled inside the call, while parenting and freezing wait
    // for the end of the frame.
    cutscene->Provide(prize, {0, 0.1f, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(prize->selectableByFinger->enabled()) << "the touch components go at once";
    EXPECT_FALSE(prize->multiUpdate->enabled());
    EXPECT_FALSE(prize->chaseRigidbody->enabled());
  };
  // Either a parent or a kinematic body would already count as placed.
  probe->onLateUpdate = [&] { placedDuringFrame = prize->transform().parent() != nullptr || prize->rigidBody->isKinematic; };
  // This one step runs both callbacks and the placement after them; the locals they capture by
  // reference are still alive.
  engine().Step();
  ASSERT_NE(prize, nullptr);
  EXPECT_FALSE(placedDuringFrame) << "nothing is placed before the end of the frame";

  Transform& inside = *cutscene->parent;
  EXPECT_EQ(prize->transform().parent(), &inside);
  EXPECT_TRUE(Vector3::Approximately(prize->transform().localPosition(), {0, 0.1f, 0}));
  EXPECT_TRUE(Vector3::Approximately(prize->transform().localScale(), {0.5f, 0.5f, 0.5f}));
  // World rotation is compared: it stays at 30 degrees although the box itself is turned by 90.
  EXPECT_LT(Quaternion::Angle(prize->transform().rotation(), Quaternion::Euler(0, 30, 0)), 0.01f) << "its rotation kept";
  EXPECT_TRUE(prize->rigidBody->isKinematic);
  for (const auto& c : prize->colliders) EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(prize->priceText->gameObject().activeSelf());

  const Vector3 at = prize->transform().position();
  // A body still under simulation would fall during this second, so an unchanged position confirms
  // the freeze.
  StepSeconds(1);
  EXPECT_TRUE(Vector3::Approximately(prize->transform().position(), at, 1e-5f)) << "frozen in the box";
  EXPECT_FALSE(prize->priceText->gameObject().activeSelf());
}

}  // namespace
}  // namespace cantoss
