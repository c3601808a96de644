// The prize manager: spawning a level's prizes in the box beside the table, and clearing
// away the prizes not placed when setup ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/levels/LevelsData.h"
#include "match/prizes/LookAtConstraint.h"
#include "match/prizes/MatchDataCheck.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/slots/PrizeSlot.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// A floor, the main camera, a slot, and the manager with the authored catalogue at
// (-1.5, 0.4, 0), spawning in a box of 0.6 x 0.2 x 0.6 m.
class PrizeManagerTest : public testing::EngineTest {
 protected:
  // The scene is loaded before anything spawns, because spawned prizes take the main camera as
  // their look-at source and fall onto the floor.
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(R"({"objects": [
      {"name": "Floor", "tag": "Table", "position": [0, -0.05, 0], "components": [{"type": "BoxCollider", "size": [6, 0.1, 6]}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -3], "components": [{"type": "Camera"}]},
      {"name": "Slot", "position": [1, 0, 0], "components": [{"type": "PrizeSlot"}]}
    ]})");
    FreshManager();
  }

  // A new manager in place of the old one (and its prizes), as a new match scene has.
  PrizeManager& FreshManager() {
    // A manager that has spawned ignores further calls, so each case of a table-driven test needs
    // a new one. The old prizes are destroyed one by one along with their manager.
    if (PrizeManager* old = PrizeManager::Instance()) {
      for (const Ref<Prize>& p : old->enabledPrizes) Destroy(&p->gameObject());
      Destroy(&old->gameObject());
      // Lets the destruction go through before the next manager is created.
      engine().Step();
    }
    GameObject& go = GameObject::Create("Prize Manager");
    go.transform().SetPosition({-1.5f, 0.4f, 0});
    PrizeManager& m = go.AddComponent<PrizeManager>();
    m.rewardsDatabase = Ref<RewardsDatabase>(Resources::Load<RewardsDatabase>("data/rewards.json"));
    // Full extents centred on the manager, so prizes may appear from -1.8 to -1.2 in x, 0.3 to 0.5
    // in y and -0.3 to 0.3 in z.
    m.spawnArea = {0.6f, 0.2f, 0.6f};
    manager = &m;
    return m;
  }

  static LevelsData::Data Level(std::vector<std::string> ids, bool duplicates, int32_t count) {
    LevelsData::Data d;
    d.PrizeTypes = std::move(ids);
    d.AllowDuplicates = duplicates;
    d.ItemSpawnCount = count;
    return d;
  }
  // Keeps the order of the manager's list, so comparing the result checks order and number as well
  // as kinds.
  std::vector<std::string> SpawnedIds() const {
    std::vector<std::string> ids;
    for (const Ref<Prize>& p : manager->enabledPrizes) ids.push_back(p->data().ID);
    return ids;
  }

  PrizeManager* manager = nullptr;
};

TEST_F(PrizeManagerTest, SpawnsOnePrizePerKindOrTheCountOfEachWithDuplicates) {
  using Ids = std::vector<std::string>;
  struct Case {
    const char* what;
    LevelsData::Data level;
    Ids expected;
  };
  // With duplicates the copies are grouped by kind, not alternated. In the last case the ducks
  // alone use up the bound of kMaxPrizesPerLevel, so the gem is never reached.
  const Case cases[] = {
      {"one of each; the count is ignored", Level({"duck", "gem"}, false, 3), Ids{"duck", "gem"}},
      {"the count of each, kind by kind", Level({"duck", "gem"}, true, 2), Ids{"duck", "duck", "gem", "gem"}},
      {"an unknown kind spawns nothing", Level({"goose", "ball"}, false, 1), Ids{"ball"}},
      {"a count of zero spawns nothing", Level({"duck"}, true, 0), Ids{}},
      {"a negative count spawns nothing", Level({"duck"}, true, -4), Ids{}},
      {"a count made in code beyond the bound spawns the bound", Level({"duck", "gem"}, true, 100000),
       Ids(kMaxPrizesPerLevel, "duck")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshManager().Spawn(c.level);
    EXPECT_EQ(SpawnedIds(), c.expected);
    // The flag follows what was really spawned, not the call: a list that yields nothing leaves it
    // false.
    EXPECT_EQ(manager->hasSpawnedOnce(), !c.expected.empty());
  }
}

TEST_F(PrizeManagerTest, PrizesAppearInTheBoxTurnedTowardsTheMainCameraAndOnlyOnce) {
  manager->Spawn(Level({"duck", "ball", "gem", "trophy", "cash"}, false, 1));
  ASSERT_EQ(manager->enabledPrizes.size(), 5u);
  const Transform& cam = render::Camera::main()->transform();
  for (const Ref<Prize>& p : manager->enabledPrizes) {
    // Read with no engine step since the spawn, so gravity has not yet moved the prizes out of the
    // box.
    const Vector3 at = p->transform().position();
    EXPECT_LE(std::abs(at.x + 1.5f), 0.3f + 1e-5f) << at;
    EXPECT_LE(std::abs(at.y - 0.4f), 0.1f + 1e-5f) << at;
    EXPECT_LE(std::abs(at.z), 0.3f + 1e-5f) << at;
    ASSERT_EQ(p->lookAtConstraint->sourceCount(), 1);
    EXPECT_EQ(p->lookAtConstraint->sources[0].sourceTransform.get(), &cam);
    EXPECT_EQ(p->lookAtConstraint->sources[0].weight, 1.0f);
  }
  // If accepted, this call would add six more prizes, so an unchanged count of five shows it was
  // refused.
  manager->Spawn(Level({"duck", "ball"}, true, 3));
  EXPECT_EQ(manager->enabledPrizes.size(), 5u) << "a second call does nothing";
}

TEST_F(PrizeManagerTest, AListThatSpawnedNothingMayTryAgain) {
  manager->Spawn(Level({"goose"}, false, 1));
  EXPECT_TRUE(manager->enabledPrizes.empty());
  manager->Spawn(Level({"duck"}, false, 1));
  EXPECT_EQ(SpawnedIds(), (std::vector<std::string>{"duck"}));
}

TEST_F(PrizeManagerTest, UnplacedPrizesShrinkAwayWhenSetupEndsAndThePlacedOneStays) {
  manager->Spawn(Level({"duck", "ball", "gem"}, false, 1));
  StepSeconds(0.5f);
  // One of each spawns in the order of the list, so index 0 is the duck and the rest are the
  // prizes left over.
  Prize* placed = manager->enabledPrizes[0].get();
  auto* slot = FindObjectOfType<PrizeSlot>();
  slot->ProvidePrize(placed);
  // Long enough for the placing glide and the scale punch to end, so the later checks for a scale
  // of one are not disturbed by them.
  StepSeconds(0.6f);
  // Refs rather than raw pointers, because they are tested after the objects are destroyed, when a
  // Ref reads as false.
  std::vector<Ref<GameObject>> others;
  for (size_t i = 1; i < manager->enabledPrizes.size(); ++i) others.emplace_back(&manager->enabledPrizes[i]->gameObject());

  manager->ShrinkAndDestroyUncollected();
  StepSeconds(0.15f);
  for (const auto& go : others) EXPECT_EQ(go->transform().localScale(), Vector3::one()) << "waits 0.2 s first";
  // Now 0.45 s after the call, so 0.25 s into a shrink that lasts at least 0.35 s: smaller than
  // full size but not yet gone.
  StepSeconds(0.3f);
  for (const auto& go : others) {
    const Vector3 s = go->transform().localScale();
    EXPECT_LT(s.x, 1.0f);
    EXPECT_GT(s.x, 0.0f) << "shrinks over at least 0.35 s";
  }
  StepSeconds(0.45f);  // 0.2 s + at most 0.65 s
  for (const auto& go : others) EXPECT_FALSE(go) << "destroyed once shrunk";
  ASSERT_EQ(manager->enabledPrizes.size(), 1u) << "prizes leave the list as they go";
  EXPECT_EQ(manager->enabledPrizes[0].get(), placed);
  EXPECT_EQ(placed->transform().localScale(), Vector3::one());

  manager->ShrinkAndDestroyUncollected();  // called again for every further fill
  // Outlasts the longest wait and shrink, 0.85 s together, so a second call that wrongly picked
  // the placed prize would show.
  StepSeconds(1);
  EXPECT_TRUE(manager->enabledPrizes[0]) << "a placed prize never shrinks";
}

}  // namespace
}  // namespace cantoss
