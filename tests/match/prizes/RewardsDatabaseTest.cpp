// The prize catalogue: spawning by ID, and the authored catalogue itself (every kind a
// prize of its own look and value).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "match/prizes/Prize.h"
#include "match/prizes/RewardsDatabase.h"
#include "platform/engine/Resources.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/touch/DragUpdater.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/RigidbodyChaser.h"
#include "platform/tween/TweenAnimation.h"
#include "match/prizes/LookAtConstraint.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Checks the lookup from an ID to a spawned prize, first with small catalogues built in code and
// then with the authored one. The hand-made records pair IDs with templates and values that
// differ, so the spawned object reveals which record was used. The authored catalogue is then
// walked record by record: each kind is spawned, its parts are checked, its look is collected and
// the prize is destroyed. Uniqueness is judged after the walk, by comparing the size of the
// collected sets with the number of records.
class RewardsDatabaseTest : public testing::EngineTest {
 protected:
  static RewardData Record(std::string id, std::string templatePath, int32_t value) {
    RewardData r;
    r.ID = std::move(id);
    r.RewardTemplate.templateName = std::move(templatePath);
    r.ItemValue = value;
    return r;
  }
  RewardsDatabase& Catalogue() { return *Resources::Load<RewardsDatabase>("data/rewards.json"); }
};

TEST_F(RewardsDatabaseTest, SpawnsTheFirstRecordOfAnIdWithItsValueWhereAsked) {
  RewardsDatabase db;
  // Two records share the exact ID "duck" and a third differs only in case. Values 12 and 99 and
  // the three templates tell them apart.
  db.rewards = {Record("duck", "templates/prizes/duck.json", 12), Record("Duck", "templates/prizes/ball.json", 1),
                Record("duck", "templates/prizes/gem.json", 99)};
  Prize* prize = db.SpawnPrize("duck", {1, 2, 3});
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->Value(), 12) << "first record with the exact ID";
  EXPECT_EQ(prize->data().ID, "duck");
  // The object's name comes from the template, so it confirms which template was copied,
  // independently of the value.
  EXPECT_EQ(prize->gameObject().name(), "Rubber Duck");
  EXPECT_TRUE(Vector3::Approximately(prize->transform().position(), {1, 2, 3}));
  EXPECT_EQ(prize->priceText->text, "12");

  Prize* own = db.SpawnPrize("Duck");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->gameObject().name(), "Beach Ball") << "IDs compare case-sensitively";
  EXPECT_EQ(db.SpawnPrize("goose", {0, 0, 0}), nullptr);
  EXPECT_EQ(db.SpawnPrize(""), nullptr);
}

TEST_F(RewardsDatabaseTest, ATemplateWithoutAPrizeSpawnsNothingAndSaysWhich) {
  RewardsDatabase db;
  // The tape template exists and can be copied, but its root carries no Prize, so the failure
  // comes after the copy is made.
  db.rewards = {Record("box", "templates/tape.json", 5)};
  const size_t before = engine().objects().size();
  EXPECT_EQ(db.SpawnPrize("box", {0, 0, 0}), nullptr);
  // The rejected copy is gone only once the engine has stepped; counting objects before that could
  // still include it.
  engine().Step();
  EXPECT_EQ(engine().objects().size(), before) << "the copy is not left behind";
  EXPECT_TRUE(log().Contains("The reward template templates/tape.json of 'box' has no Prize on its root object"));
}

TEST_F(RewardsDatabaseTest, TheAuthoredCatalogueHoldsEightOrMoreKindsEachOfItsOwnLookAndValue) {
  RewardsDatabase& db = Catalogue();
  ASSERT_GE(db.rewards.size(), 8u);
  std::set<std::string> ids;
  // A look is the mesh, the colour and the scale together, so two kinds may share a mesh if they
  // differ in colour or proportions.
  std::set<std::tuple<std::string, float, float, float, float, float, float>> looks;
  std::set<std::tuple<float, float, float>> colours;
  for (const RewardData& record : db.rewards) {
    SCOPED_TRACE(record.ID);
    EXPECT_TRUE(ids.insert(record.ID).second) << "duplicate ID";
    EXPECT_GT(record.ItemValue, 0);
    Prize* prize = db.SpawnPrize(record.ID, {0, 1, 0});
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->Value(), record.ItemValue);
    EXPECT_EQ(prize->priceText->text, std::to_string(record.ItemValue));
    EXPECT_TRUE(prize->gameObject().CompareTag("Prize"));
    // The tag a prize looks for when it lands; the table must carry the same one for a landing to
    // be reported.
    EXPECT_EQ(prize->targetTag, "Table");
    EXPECT_FALSE(prize->colliders.empty());
    EXPECT_NE(prize->rigidBody.get(), nullptr);
    EXPECT_NE(prize->selectableByFinger.get(), nullptr);
    EXPECT_NE(prize->multiUpdate.get(), nullptr);
    EXPECT_NE(prize->chaseRigidbody.get(), nullptr);
    EXPECT_NE(prize->tweenAnimation.get(), nullptr);
    ASSERT_NE(prize->lookAtConstraint.get(), nullptr);
    // Hiding the label deactivates its whole object. If that were the prize's own object, the
    // prize would vanish along with its price.
    EXPECT_NE(&prize->priceText->gameObject(), &prize->gameObject()) << "the label is switched on a child object";
    auto* renderer = prize->gameObject().GetComponentInChildren<render::MeshRenderer>(true);
    auto* filter = prize->gameObject().GetComponentInChildren<render::MeshFilter>(true);
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(filter, nullptr);
    const render::Material* material = renderer->drawnMaterial();
    ASSERT_NE(material, nullptr);
    // Taken from the object that carries the renderer, which may be a child, since that is where a
    // template can stretch a shared mesh.
    const Vector3 scale = renderer->transform().localScale();
    const Color c = material->color;
    looks.emplace(filter->mesh, c.r, c.g, c.b, scale.x, scale.y, scale.z);
    colours.emplace(c.r, c.g, c.b);
    // Each kind is removed before the next one spawns at the same point.
    Destroy(&prize->gameObject());
  }
  EXPECT_EQ(looks.size(), db.rewards.size()) << "no two kinds look alike";
  // Stricter than the check on looks: a different mesh or scale does not excuse two kinds sharing
  // a colour.
  EXPECT_EQ(colours.size(), db.rewards.size()) << "each kind has a colour of its own";
}

}  // namespace
}  // namespace cantoss
