// Tapes during play: the can (the can engineer's Throwable, from its template) coming to
// rest inside a slot volume wins the slot's prize exactly once; the chain of tapes shows
// bumps and re-arms its slowers; a won prize goes on to a rewards table and is dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/can/CanEntrySlower.h"
#include "match/can/Throwable.h"
#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/rewards/RewardsTable.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/SlotVolume.h"
#include "match/slots/TapeBump.h"
#include "platform/engine/Resources.h"
#include "platform/physics3d/Collider.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// A table top at y = 0 along +z, two chained tapes at z = 1 and z = 2, the can resting on
// the table before them, and a rewards table. Every claim is written down.
class TapeTest : public testing::EngineTest {
 protected:
  // Only tape 1 is given a next tape, which makes tape 2 the end of the chain. The table spans z =
  // -1 to 4, so the can's start at -0.5 and the drop centre at 3.5 both lie over it.
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(R"({"objects": [
      {"name": "Table", "tag": "Table", "position": [0, -0.05, 1.5],
       "components": [{"type": "BoxCollider", "size": [2, 0.1, 5]}]},
      {"id": "tape1", "name": "Tape 1", "template": "templates/tape.json", "position": [0, 0, 1],
       "overrides": {"TapeBump": {"nextTapeBump": "@tape2"}}},
      {"id": "tape2", "name": "Tape 2", "template": "templates/tape.json", "position": [0, 0, 2]},
      {"id": "can", "template": "templates/can.json", "position": [0.5, 0.06, -0.5]},
      {"id": "money", "name": "Money", "components": [{"type": "TextMesh", "text": "0"}]},
      {"id": "drop", "name": "Drop Centre", "position": [0, 0.5, 3.5]},
      {"name": "Player Rewards", "components": [{"type": "RewardsTable", "dropCenter": "@drop", "moneyDroppedOnTable": "@money"}]}
    ]})");
    // The tapes are told apart by object name, so the order in which the search returns them does
    // not matter.
    for (TapeBump* t : FindObjectsOfType<TapeBump>()) (t->gameObject().name() == "Tape 1" ? tape1 : tape2) = t;
    can = FindObjectOfType<Throwable>();
    rewards = FindObjectOfType<RewardsTable>();
    for (TapeBump* t : {tape1, tape2}) {
      // A claim is written as the tape's name and the value, for example "Tape 1 10", so one
      // comparison checks which slot paid, how much and how often.
      t->claimRewardEvent.AddListener([this, t](int32_t v) { claims.push_back(t->gameObject().name() + " " + std::to_string(v)); });
      t->claimPrizeEvent.AddListener([this](Prize* p) { claimed.push_back(p); });
    }
    // The can is handed to the physics and given half a second to settle before a test moves it.
    can->Body()->isKinematic = false;
    StepSeconds(0.5f);
  }

  Prize& PlaceIn(TapeBump& tape, const char* id) {
    Prize* prize = Resources::Load<RewardsDatabase>("data/rewards.json")->SpawnPrize(id, {0, 0.3f, 0});
    // The slot takes over the prize here and becomes its parent, so the spawn position above is
    // only provisional.
    tape.PrizeSlot->ProvidePrize(prize);
    return *prize;
  }
  // Puts the can down at rest at `at`, gives it a throw of no force, and waits for it to
  // stop there (the grace second, then the stop test).
  void RestCanAt(Vector3 at) {
    can->SetUnthrown();
    can->Body()->isKinematic = false;
    can->transform().SetPositionAndRotation(at, Quaternion::identity());
    // This wait comes before the throw so that the physics can report the can entering a volume;
    // the volume must be listening by the time the stop is announced.
    StepSeconds(0.5f);
    int stops = 0;
    // The counter is a local captured by reference, so the listener must not outlive this call.
    // Removing it also lets a test read an empty onCanStop as proof that the volume has stopped
    // listening.
    const ListenerId id = can->onCanStop.AddListener([&] { ++stops; });
    can->Fling(Vector3::zero());
    ASSERT_TRUE(engine().StepUntil([&] { return stops > 0; }, 240)) << "the can never came to rest";
    can->onCanStop.RemoveListener(id);
  }
  physics3d::Collider& CanCollider() { return *can->GetComponent<physics3d::Collider>(); }

  TapeBump* tape1 = nullptr;
  TapeBump* tape2 = nullptr;
  Throwable* can = nullptr;
  RewardsTable* rewards = nullptr;
  std::vector<std::string> claims;
  std::vector<Prize*> claimed;
};

TEST_F(TapeTest, ACanThatStopsInsideASlotVolumeClaimsTheSlotsPrizeExactlyOnce) {
  Prize& duck = PlaceIn(*tape1, "duck");
  auto* pointer = tape1->PrizeSlot->pointerRenderer.get();
  const render::Material* shared = Resources::Load<render::Material>("materials/slot_collected.json");

  RestCanAt({0.5f, 0.06f, 1.1f});
  EXPECT_EQ(claims, (std::vector<std::string>{"Tape 1 10"}));
  EXPECT_EQ(claimed, (std::vector<Prize*>{&duck}));
  EXPECT_TRUE(duck.RewardGiven());
  EXPECT_FALSE(tape1->SlotVolume->enabled()) << "a volume pays out once per match";
  // Paying out disables the volume but does not clear its record of the can being inside.
  EXPECT_TRUE(tape1->SlotVolume->isCanWithin());
  EXPECT_TRUE(can->onCanStop.empty()) << "the volume stopped listening";
  EXPECT_EQ(tape1->PrizeSlot->Prize(), &duck) << "the slot keeps its prize";
  EXPECT_TRUE(pointer->enabled()) << "the pointer flashes in the collected colour";
  // Compares addresses: the slot shows the very asset loaded above, not a copy of it.
  EXPECT_EQ(pointer->sharedMaterial.get(), shared);

  StepSeconds(1);
  EXPECT_FALSE(pointer->enabled()) << "and fades out";
  // The fade acts on the material the renderer draws with. Fading the shared asset instead would
  // change everything else that uses it.
  EXPECT_NEAR(pointer->drawnMaterial()->color.a, 0.0f, 1e-4f);
  EXPECT_EQ(shared->color.a, 1.0f) << "the shared material is left alone";

  // The can is taken out and a few frames run, so the second rest is a new entry into the volume
  // and not a continued stay.
  can->transform().SetPosition({0.5f, 0.06f, -0.5f});  // the can is reset
  StepSeconds(0.2f);
  RestCanAt({0.5f, 0.06f, 1.1f});
  EXPECT_EQ(claims.size(), 1u) << "never twice";
}

TEST_F(TapeTest, ACanRestingByAnEmptySlotWinsNothingAndStillUsesUpTheVolume) {
  RestCanAt({-0.5f, 0.06f, 2.0f});
  EXPECT_TRUE(claims.empty());
  EXPECT_FALSE(tape2->SlotVolume->enabled());
  // The prize arrives only after the empty stop, so the second rest at the same place would pay if
  // the volume were still on.
  PlaceIn(*tape2, "gem");
  can->transform().SetPosition({0.5f, 0.06f, -0.5f});
  StepSeconds(0.2f);
  RestCanAt({-0.5f, 0.06f, 2.0f});
  EXPECT_TRUE(claims.empty()) << "the volume stays off for the rest of the match";
}

TEST_F(TapeTest, ACanThatOnlyRollsThroughAVolumeDeliversNothingThere) {
  PlaceIn(*tape1, "duck");
  // The can is set down inside without a throw, so the volume records it while no stop has been
  // announced.
  can->transform().SetPosition({0.5f, 0.06f, 1.0f});
  StepSeconds(0.2f);
  EXPECT_TRUE(tape1->SlotVolume->isCanWithin());
  EXPECT_EQ(tape1->SlotVolume->currentThrowable(), can);
  RestCanAt({0.5f, 0.06f, 3.0f});  // it leaves, and rests beyond both tapes
  EXPECT_FALSE(tape1->SlotVolume->isCanWithin());
  // Unlike a stop, passing through does not use up the volume, so a later throw can still win
  // here.
  EXPECT_TRUE(tape1->SlotVolume->enabled());
  EXPECT_TRUE(claims.empty());
}

TEST_F(TapeTest, RollingOntoATapeShowsTheNextBumpAndResettingHidesItAndRearmsTheSlower) {
  EXPECT_TRUE(tape2->isLastLink());
  EXPECT_FALSE(tape1->isLastLink());
  GameObject& bump2 = *tape2->ColliderBump;
  EXPECT_FALSE(bump2.activeSelf());
  const float dragBefore = can->Body()->drag;
  // Keeps the can's own x and height and takes only z from the slower, which puts the can in that
  // slower's trigger wherever the template places it.
  const auto entryOf = [](TapeBump* t) { return Vector3(0.5f, 0.06f, t->entrySlower->transform().position().z); };
  can->transform().SetPosition(entryOf(tape1));
  StepSeconds(0.1f);
  EXPECT_TRUE(bump2.activeSelf());
  EXPECT_FALSE(tape1->ColliderBump->activeSelf()) << "a tape shows the next one's bump, not its own";
  EXPECT_FALSE(tape1->entrySlower->enabled());
  // The slower adds its dampPercent to the body's drag and then switches itself off.
  EXPECT_NEAR(can->Body()->drag - dragBefore, tape1->entrySlower->dampPercent, 1e-5f);

  // The last tape has no next bump to show, yet its slower still has to trigger.
  can->transform().SetPosition(entryOf(tape2));
  StepSeconds(0.1f);
  EXPECT_FALSE(tape2->entrySlower->enabled());

  // The bump belongs to tape 2 but is shown through tape 1, so the whole chain is reset together.
  for (TapeBump* t : {tape1, tape2}) t->ResetEntries();
  EXPECT_FALSE(bump2.activeSelf());
  EXPECT_TRUE(tape1->entrySlower->enabled());
  EXPECT_TRUE(tape2->entrySlower->enabled());
}

TEST_F(TapeTest, ARepeatedEntryIntoTheNextVolumeWithoutAnExitStopsItPayingOut) {
  PlaceIn(*tape2, "gem");
  SlotVolume& volume = *tape2->SlotVolume;
  // The can rests far from both tapes; its entries into tape 2's volume are told by hand.
  volume.OnTriggerEnter(CanCollider());
  EXPECT_TRUE(volume.isCanWithin()) << "a first entry is not touched by the chain";
  // A second entry with no exit between. Tape 1's hook on its next tape reacts by removing the
  // volume's stop listener, while the record of the can being inside stays true.
  volume.OnTriggerEnter(CanCollider());
  EXPECT_TRUE(volume.isCanWithin());
  // Payout depends on the stop event and the recorded entry, not on where the can lies. Stopping
  // here, away from both tapes, would therefore still claim the gem if the listener were attached.
  RestCanAt({0.5f, 0.06f, -0.5f});
  EXPECT_TRUE(claims.empty()) << "the previous tape's hook removed the stop listener";

  // Tape 1 has no tape before it: a double entry there still pays out, once.
  PlaceIn(*tape1, "duck");
  tape1->SlotVolume->OnTriggerEnter(CanCollider());
  tape1->SlotVolume->OnTriggerEnter(CanCollider());
  // The can stops in the same far place as before, but this volume kept its listener, so it pays.
  // The list holds the duck's claim alone, which also shows the gem was still not won.
  RestCanAt({0.5f, 0.06f, -0.5f});
  EXPECT_EQ(claims, (std::vector<std::string>{"Tape 1 10"}));
}

TEST_F(TapeTest, AWonPrizeIsQueuedOnARewardsTableAndDroppedWithAMoneyCountUp) {
  // The test makes the link from slot to table itself; the fixture's own listeners on the event
  // stay in place.
  tape1->claimPrizeEvent.AddListener([this](Prize* p) { rewards->AddPrize(p); });
  Prize& duck = PlaceIn(*tape1, "duck");
  StepSeconds(0.6f);
  RestCanAt({0.5f, 0.06f, 1.1f});
  ASSERT_EQ(rewards->prizes().size(), 1u);
  EXPECT_FALSE(duck.priceText->gameObject().activeSelf()) << "queued prizes hide their label";
  EXPECT_EQ(duck.transform().parent(), &tape1->PrizeSlot->transform()) << "it waits in its slot";

  int done = 0;
  rewards->OnRewardsDropComplete.AddListener([&] { ++done; });
  rewards->StartDropItemRoutine();
  // Checked without a step between: the first prize is detached and released inside the call.
  // Staying under the slot would tie it to that object while it falls.
  EXPECT_EQ(duck.transform().parent(), nullptr);
  EXPECT_FALSE(duck.rigidBody->isKinematic);
  ASSERT_TRUE(engine().StepUntil([&] { return done > 0; }, 240));
  // The event fires on landing, before the label has finished counting.
  StepSeconds(0.5f);
  EXPECT_EQ(rewards->moneyDroppedOnTable->text, "10");
  // The slot is at z = 1, so a position near 3.5 shows the prize was moved to the drop centre
  // first and did not fall where it stood.
  EXPECT_NEAR(duck.transform().position().z, 3.5f, 0.2f) << "dropped onto the table at the rewards table";
  EXPECT_EQ(done, 1);
}

TEST_F(TapeTest, AKeyDocksAtTheSlotOnce) {
  PrizeSlot& slot = *tape1->PrizeSlot;
  slot.keyOffset = {0, 0.2f, 0};
  GameObject& key = GameObject::Create("Key");
  GameObject& other = GameObject::Create("Other Key");
  slot.ProvideKey(&key.transform());
  // The slot already holds a key, so this call changes nothing: the other key stays at the origin,
  // where it was created.
  slot.ProvideKey(&other.transform());
  EXPECT_EQ(slot.Key(), &key.transform());
  // With the offset set above, the key hangs 0.2 above the slot's position.
  EXPECT_TRUE(Vector3::Approximately(key.transform().position(), slot.transform().position() + slot.keyOffset));
  EXPECT_TRUE(Vector3::Approximately(other.transform().position(), Vector3::zero()));
  Prize& duck = PlaceIn(*tape1, "duck");
  // Clearing drops only the slot's reference. The prize remains its child in the scene, so whoever
  // clears the slot still has to move or destroy it.
  slot.ClearReward();
  EXPECT_EQ(slot.Prize(), nullptr);
  EXPECT_FALSE(slot.PrizePopulated());
  EXPECT_EQ(duck.transform().parent(), &slot.transform()) << "forgotten, not moved";
}

}  // namespace
}  // namespace cantoss
