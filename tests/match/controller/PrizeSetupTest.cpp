// Setup can always be finished: the shipped match scene's prize box, selector, manager
// (with its setup guard), plane and placement hint, seen through the shipped setup camera
// in the 540 x 960 window, beside two tapes and a controller.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/controller/CanThrowGameManager.h"
#include "match/controller/PrizeSetupGuard.h"
#include "match/levels/LevelsData.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Resources.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/FingerSelector.h"
#include "platform/touch/SyntheticFinger.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

using nlohmann::json;

constexpr const char* kLevels = "test/setup_levels.json";
// The shipped box: centred at (1.6, 0, 1.4), 0.8 x 1.4 inside its walls.
const Vector3 kBoxCentre{1.6f, 0.0f, 1.4f};

json ShippedObject(const json& scene, const std::string& id) {
  for (const json& o : scene["objects"]) {
    if (o.value("id", "") == id) return o;
  }
  ADD_FAILURE() << "the match scene has no object " << id;
  return json::object();
}

bool InBox(Vector3 p) { return std::abs(p.x - kBoxCentre.x) < 0.4f && std::abs(p.z - kBoxCentre.z) < 0.7f && p.y < 0.5f; }

class PrizeSetupTest : public testing::EngineTest {
 protected:
  // The level's prizes and slot count; `extra` objects join the scene.
  void Load(std::vector<std::string> prizeTypes, int slotCount, int tapeCount = 2, json extra = json::array()) {
    auto levels = std::make_unique<LevelsData>();
    LevelsData::Data level;
    level.PrizeTypes = std::move(prizeTypes);
    level.PrizeSlotCount = slotCount;
    levels->levels.push_back(level);
    Resources::AddAsset(kLevels, std::move(levels));

    const json shipped = json::parse(std::ifstream(testing::AssetsPath() + "/scenes/match.json"));
    json objects = json::array();
    for (const char* id : {"table", "prizeBox", "prizeManager", "dragPlane", "placementHint", "prizeSelector"}) {
      json o = ShippedObject(shipped, id);
      o["active"] = true;  // setup is on: the selector and the hint are switched on
      objects.push_back(o);
    }
    json tapes = json::array();
    for (int i = 0; i < tapeCount; ++i) {
      const std::string id = "tape" + std::to_string(i + 1);
      objects.push_back({{"id", id}, {"name", id}, {"template", "templates/tape.json"}, {"position", {0, 0, 2.5 + 1.5 * i}}});
      tapes.push_back("@" + id);
    }
    for (const json& o : extra) objects.push_back(o);
    objects.push_back({{"name", "Match"},
                       {"components",
                        {{{"type", "CanThrowGameManager"},
                          {"OverTablePlane", "@dragPlane"},
                          {"tapes", tapes},
                          {"selectPrizeByFinger", "@prizeSelector"},
                          {"RewardPlacementObjects", {"@placementHint"}},
                          {"levelsData", kLevels}}}}});

    const json cam = ShippedObject(shipped, "setupCamera");
    camera::CameraRig& rig = camera::CameraRig::Main();
    rig.SetScreenSize(540, 960);
    const auto at = [](const json& v, int i) { return v[i].get<float>(); };
    rig.SetPose({at(cam["position"], 0), at(cam["position"], 1), at(cam["position"], 2)},
                Quaternion::Euler(at(cam["rotation"], 0), at(cam["rotation"], 1), at(cam["rotation"], 2)));
    rig.SetFieldOfView(cam["components"][0]["lens"]["fieldOfView"].get<float>());

    LoadScene(json{{"objects", objects}}.dump());
    match = CanThrowGameManager::Instance();
    guard = engine().FindObjectOfType<PrizeSetupGuard>();
    selector = match->selectPrizeByFinger.get();
    slots.clear();
    for (TapeBump* t : engine().FindObjectsOfType<TapeBump>()) slots.push_back(t->PrizeSlot.get());
    ASSERT_TRUE(guard && selector && slots.size() == static_cast<size_t>(tapeCount));
    engine().Step();  // the controller's first run spawns the level's prizes
  }

  std::vector<Prize*> Prizes() const {
    std::vector<Prize*> out;
    for (const Ref<Prize>& p : PrizeManager::Instance()->enabledPrizes) out.push_back(p.get());
    return out;
  }
  Prize* PrizeOf(const std::string& id) const {
    for (Prize* p : Prizes()) {
      if (p->data().ID == id) return p;
    }
    return nullptr;
  }
  static Vector2 ScreenOf(Vector3 world) { return camera::CameraRig::Main().WorldToScreenPoint(world).xy(); }
  // Puts a prize down at rest (nothing else moved).
  static void PutDown(Prize& prize, Vector3 at, Vector3 velocity = Vector3::zero()) {
    prize.transform().SetPositionAndRotation(at, Quaternion::identity());
    prize.rigidBody->SetVelocity(velocity);
    prize.rigidBody->SetAngularVelocity(Vector3::zero());
  }

  CanThrowGameManager* match = nullptr;
  PrizeSetupGuard* guard = nullptr;
  touch::FingerSelector* selector = nullptr;
  std::vector<PrizeSlot*> slots;
};

// The fault this guards against: a prize against the near wall showed the pick ray only a
// strip a few pixels tall, and the bot and players press on its middle.
TEST_F(PrizeSetupTest, EveryPrizeRestingAnywhereInTheShippedBoxCanBePicked) {
  std::vector<std::string> kinds;
  for (const RewardData& r : Resources::Load<RewardsDatabase>("data/rewards.json")->rewards) kinds.push_back(r.ID);
  Load(kinds, 2);
  guard->SetEnabled(false);  // every prize stays where the test puts it
  struct Spot {
    const char* where;
    Vector3 at, push;
  };
  const Spot spots[] = {
      {"against the near wall", {1.6f, 0.12f, 0.85f}, {0, 0, -0.6f}},
      {"in the near left corner", {1.3f, 0.12f, 0.85f}, {-0.6f, 0, -0.6f}},
      {"in the near right corner", {1.9f, 0.12f, 0.85f}, {0.6f, 0, -0.6f}},
      {"against the left wall", {1.3f, 0.12f, 1.4f}, {-0.6f, 0, 0}},
      {"against the right wall", {1.9f, 0.12f, 1.4f}, {0.6f, 0, 0}},
      {"against the far wall", {1.6f, 0.12f, 1.95f}, {0, 0, 0.6f}},
  };
  const std::vector<Prize*> prizes = Prizes();
  ASSERT_EQ(prizes.size(), kinds.size());
  for (Prize* prize : prizes) PutDown(*prize, {-3, 0.3f, 0});  // out of the way, falling
  for (Prize* prize : prizes) {
    for (const Spot& s : spots) {
      SCOPED_TRACE(prize->data().ID + " " + s.where);
      PutDown(*prize, s.at, s.push);
      StepSeconds(1.2f);
      const Vector3 rest = prize->transform().position();
      ASSERT_TRUE(InBox(rest)) << rest;
      EXPECT_EQ(selector->FindSelectable(ScreenOf(rest)), prize->selectableByFinger.get()) << "pressed on its middle";
      // A fingertip a little short of it, towards the camera (where the wall stands).
      EXPECT_EQ(selector->FindSelectable(ScreenOf(rest) + Vector2(0, -14)), prize->selectableByFinger.get())
          << "pressed just below it";
      EXPECT_TRUE(guard->IsPickable(*prize));
    }
    PutDown(*prize, {-3, 0.3f, 0});
  }
}

TEST_F(PrizeSetupTest, APrizeOutOfReachIsPutBackInTheBoxOnceAtRest) {
  // A ledge beside the table, off the setup camera's picture; a roof over part of the table.
  const json extra = {
      {{"name", "Ledge"}, {"position", {6, -0.05, 1.4}}, {"components", {{{"type", "BoxCollider"}, {"size", {1, 0.1, 1}}}}}},
      {{"name", "Roof"}, {"position", {0, 0.5, 1.0}}, {"components", {{{"type", "BoxCollider"}, {"size", {1.6, 0.05, 0.6}}}}}}};
  Load({"duck", "ball", "gem"}, 2, 2, extra);
  StepSeconds(1.0f);  // they settle in the box
  for (Prize* p : Prizes()) ASSERT_TRUE(guard->IsPickable(*p)) << p->data().ID << " from the start";

  struct Case {
    const char* where;
    Vector3 at;
  };
  const Case cases[] = {{"on a ledge off screen", {6, 0.1f, 1.4f}}, {"under a roof on the table", {0, 0.1f, 1.0f}}};
  Prize* duck = PrizeOf("duck");
  int putBacks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    PutDown(*duck, c.at);
    StepSeconds(0.5f);
    EXPECT_FALSE(guard->IsPickable(*duck));
    EXPECT_FALSE(InBox(duck->transform().position())) << "not yet: it has to stay out of reach a while";
    StepSeconds(1.0f);
    EXPECT_EQ(guard->putBackCount(), ++putBacks);
    StepSeconds(1.0f);
    EXPECT_TRUE(InBox(duck->transform().position())) << duck->transform().position();
    EXPECT_TRUE(guard->IsPickable(*duck));
  }

  // Nothing is judged while a prize is held: the gem stays under the roof meanwhile.
  Prize* gem = PrizeOf("gem");
  Prize* ball = PrizeOf("ball");
  PutDown(*gem, {0, 0.1f, 1.0f});
  touch::SyntheticFinger finger;
  finger.Press(ScreenOf(ball->transform().position())).MoveTo(ScreenOf({0.5f, 0.22f, 0.3f}), 10).Hold(150);
  StepSeconds(2.5f);
  EXPECT_TRUE(ball->selectableByFinger->isSelected());
  EXPECT_FALSE(InBox(gem->transform().position()));
  EXPECT_EQ(guard->putBackCount(), putBacks);
  finger.Release();
  ASSERT_TRUE(engine().StepUntil([&] { return finger.done(); }, 300));
  StepSeconds(2.5f);
  EXPECT_TRUE(InBox(gem->transform().position())) << "judged again once let go";
  EXPECT_FALSE(match->HasConcludedRewardsSetup());
}

TEST_F(PrizeSetupTest, APrizeNoPutBackBringsWithinReachIsLostAndSetupEndsWithWhatIsPlaced) {
  // A roof over the whole box: every put-back lands under it again.
  const json extra = {
      {{"name", "Roof"}, {"position", {1.6, 0.55, 1.4}}, {"components", {{{"type", "BoxCollider"}, {"size", {1.2, 0.05, 1.8}}}}}}};
  Load({"duck", "ball"}, 2, 2, extra);
  slots[0]->ProvidePrize(PrizeOf("duck"));
  Prize* ball = PrizeOf("ball");
  const Ref<GameObject> lost(&ball->gameObject());
  ASSERT_FALSE(match->HasConcludedRewardsSetup());
  ASSERT_TRUE(engine().StepUntil([&] { return match->HasConcludedRewardsSetup(); }, 60 * 10));
  EXPECT_EQ(guard->putBackCount(), guard->maxPutBacks) << "tried every put-back first";
  EXPECT_EQ(match->rewardsPopulatedCount(), 1);
  EXPECT_EQ(match->rewardsLeftCount(), 1) << "play is for the one prize placed";
  EXPECT_TRUE(log().Contains("Setup ends with 1 of 2 slots filled"));
  StepSeconds(1.0f);
  EXPECT_FALSE(lost) << "the lost prize shrank away with the other unplaced ones";
}

// A level with fewer prizes or tapes than slots is refused when it loads; a prize that goes
// away during setup (destroyed by some other part of the scene) leaves the same shortfall.
TEST_F(PrizeSetupTest, APrizeGoneDuringSetupEndsSetupOnceNothingMoreCanBePlaced) {
  Load({"duck", "ball"}, 2);
  StepSeconds(1.5f);
  Destroy(&PrizeOf("ball")->gameObject());
  engine().Step();
  EXPECT_FALSE(match->HasConcludedRewardsSetup()) << "the duck is still there to place";
  slots[0]->ProvidePrize(PrizeOf("duck"));
  engine().Step();
  EXPECT_TRUE(match->HasConcludedRewardsSetup());
  EXPECT_EQ(match->rewardsLeftCount(), 1);
  EXPECT_TRUE(log().Contains("Setup ends with 1 of 2 slots filled"));
}

TEST_F(PrizeSetupTest, TheHintCountsThePlacedPrizesOfTheLevelsSlots) {
  Load({"duck", "ball", "gem"}, 2);
  const render::TextMesh* hint = engine().Find("Placement Hint")->GetComponent<render::TextMesh>();
  engine().Step();
  EXPECT_EQ(hint->text, "drag the prizes\nonto the tapes\nplaced 0 / 2");
  slots[1]->ProvidePrize(PrizeOf("gem"));
  engine().Step();
  EXPECT_EQ(hint->text, "drag the prizes\nonto the tapes\nplaced 1 / 2");
}

}  // namespace
}  // namespace cantoss
