// Named object pools: handing out free copies in creation order, growing or not, giving
// back by switching off, requests for names that have no pool, and pools made at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/engine/FieldCodec.h"
#include "services/pools/PoolsFixture.h"
#include "services/pools/ObjectPooler.h"

namespace cantoss {

// Makes value settable from template data, which the coin template relies on for its 7.
CANTOSS_TYPE(PoolProbe) {
  t.Base<Component>();
  t.Field("value", &PoolProbe::value);
}

// A data object that has a pool made for it at run time.
class Ingredient : public IPoolable {
 public:
  Ingredient(std::string name, Template* t) : _name(std::move(name)), _template(t) {}
  Template* GetTemplate() override { return _template; }
  const std::string& name() const override { return _name; }
  void SetName(std::string name) override { _name = std::move(name); }
  // Notes the copy and whether it was switched on at that moment, for example "Coin.Init (off)",
  // so a test can see both how often Init ran and where it falls among the wake-up calls.
  void Init(GameObject& obj) override {
    initialised.push_back(Ref<GameObject>(&obj));
    PoolProbe::Journal().push_back(obj.name() + ".Init" + (obj.activeSelf() ? " (on)" : " (off)"));
  }
  // Holds the copies in the order Init saw them, to be compared with the order in which the pool
  // hands them out.
  std::vector<Ref<GameObject>> initialised;

 private:
  std::string _name;
  Template* _template;
};

namespace {

class ObjectPoolerTest : public PoolsTest {
 protected:
  // The template must be on disk before LoadPooler reads it. Its position and value are
  // distinctive, so copies can be recognised by them.
  void SetUp() override {
    PoolsTest::SetUp();
    WriteAsset("templates/coin.json",
               R"({"name": "Coin", "position": [1, 2, 3], "components": [{"type": "PoolProbe", "value": 7}]})");
  }

  // Coin has three copies up front. The extra pools are pasted in behind it inside the same array,
  // so the text passed must begin with a comma.
  ObjectPooler& LoadPooler(bool shouldExpand, const std::string& extraPools = "") {
    const std::string expand = shouldExpand ? "true" : "false";
    LoadScene(R"({"objects": [{"name": "Pooler", "components": [{"type": "ObjectPooler", "itemsToPool": [
      {"itemName": "Coin", "objectToPool": "templates/coin.json", "amountToPool": 3, "shouldExpand": )" +
              expand + "}" + extraPools + "]}]}]}");
    ObjectPooler* pooler = ObjectPooler::Instance();
    EXPECT_NE(pooler, nullptr);
    return *pooler;
  }
};

TEST_F(ObjectPoolerTest, FillingMakesSwitchedOffCopiesUpFront) {
  ObjectPooler& pooler = LoadPooler(true);
  EXPECT_EQ(pooler.GetPooledObjectQuantity("Coin"), 3);
  const PoolItem& pool = pooler.pooledItemsList.at("Coin");
  for (const auto& copy : pool._pool) {
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<PoolProbe>()->value, 7);
  }
  // The template is active, so each copy woke once and was switched off.
  EXPECT_EQ(PoolProbe::Journal(), (std::vector<std::string>{"Coin.Awake", "Coin.OnEnable", "Coin.OnDisable", "Coin.Awake",
                                                            "Coin.OnEnable", "Coin.OnDisable", "Coin.Awake", "Coin.OnEnable",
                                                            "Coin.OnDisable"}));
}

TEST_F(ObjectPoolerTest, AnExhaustedPoolGrowsOnlyWhenAllowed) {
  for (bool shouldExpand : {true, false}) {
    // The second round starts without the resources loaded in the first.
    Resources::UnloadAll();
    ObjectPooler& pooler = LoadPooler(shouldExpand);
    // A copy of the list, not a reference, so it still holds just the three original objects after
    // the pool has grown.
    const std::vector<Ref<GameObject>> made = pooler.pooledItemsList.at("Coin")._pool;
    std::vector<GameObject*> got;
    // Drops what loading has logged, so the check for an empty log covers only the four requests.
    log().Clear();
    // Four requests meet three copies: the first three empty the pool and the fourth decides
    // between growing and null.
    for (int i = 0; i < 4; ++i) got.push_back(pooler.GetPooledObject("Coin", true));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], made[i].get()) << "in creation order; expand " << shouldExpand;
    if (shouldExpand) {
      ASSERT_NE(got[3], nullptr);
      EXPECT_TRUE(got[3]->activeSelf());
      // Four different pointers in the set show that growing made a new copy and did not hand out
      // one already in use.
      EXPECT_EQ(std::set<GameObject*>(got.begin(), got.end()).size(), 4u);
      EXPECT_EQ(pooler.GetPooledObjectQuantity("Coin"), 4);
    } else {
      EXPECT_EQ(got[3], nullptr);
      EXPECT_EQ(pooler.GetPooledObjectQuantity("Coin"), 3);
    }
    EXPECT_TRUE(log().Lines().empty()) << "an exhausted pool says nothing";
    Destroy(&pooler.gameObject());
    // The copies are destroyed one by one and not left to the pooler's own destruction. In the
    // round without growth got[3] is null, so Destroy is also called with null here.
    for (GameObject* g : got) Destroy(g);
    engine().FlushDestroys();
  }
}

TEST_F(ObjectPoolerTest, CopiesSwitchedOffAreHandedOutAgainInCreationOrder) {
  ObjectPooler& pooler = LoadPooler(false);
  GameObject* first = pooler.GetPooledObject("Coin", true);
  GameObject* second = pooler.GetPooledObject("Coin", true);
  GameObject* third = pooler.GetPooledObject("Coin", false);  // handed out switched off: still free
  EXPECT_EQ(pooler.GetPooledObject("Coin", true), third);

  // With all three copies in use, this one becomes the only free one, so the request must return
  // it although it is neither first nor last.
  second->SetActive(false);
  EXPECT_EQ(pooler.GetPooledObject("Coin", true), second);

  pooler.DisablePooled("Coin");
  pooler.DisablePooled("NoSuchPool");
  EXPECT_FALSE(first->activeSelf() || second->activeSelf() || third->activeSelf());
  EXPECT_EQ(pooler.GetPooledObject("Coin", true), first);

  // A copy under a switched-off parent is free too.
  GameObject& shelf = GameObject::Create("Shelf");
  // At this point first is in use, and third is off and free. second is switched on itself and
  // counts as free only through its parent. Judged by its own switch alone it would be in use, and
  // the request would return third.
  second->SetActive(true);
  second->transform().SetParent(&shelf.transform());
  shelf.SetActive(false);
  EXPECT_EQ(pooler.GetPooledObject("Coin", true), second);
}

TEST_F(ObjectPoolerTest, RequestsForANameWithoutAPool) {
  ObjectPooler& pooler = LoadPooler(true);
  EXPECT_EQ(pooler.GetPooledObject("Coins", true), nullptr);
  EXPECT_TRUE(log().Contains("Item with this name: Coins not found. Compare the assigned name and the name being passed"));
  EXPECT_EQ(pooler.GetPooledObject("Coins", Vector3(1, 1, 1), true), nullptr);
  EXPECT_EQ(pooler.GetPooledObject(ObjectPoolItems::LandEffect, true), nullptr);
  EXPECT_TRUE(log().Contains("Item with this name: LandEffect not found."));
  EXPECT_EQ(pooler.GetPooledObjectQuantity("Coins"), 0);
  // The typed form must notice the missing object before it asks for a component on it.
  EXPECT_EQ(pooler.GetPooledObject<PoolProbe>("Coins", true), nullptr);
}

TEST_F(ObjectPoolerTest, PoolsNamedByMemberAndPositionedRequests) {
  ObjectPooler& pooler = LoadPooler(true, R"(, {"itemName": "LoopAudioSource", "objectToPool": "templates/coin.json",
                                              "amountToPool": 1, "shouldExpand": true})");
  GameObject* byMember = pooler.GetPooledObject(ObjectPoolItems::LoopAudioSource, true);
  ASSERT_NE(byMember, nullptr);
  // This pool has a single copy, so the first request can only give the one at index 0.
  EXPECT_EQ(byMember, pooler.pooledItemsList.at("LoopAudioSource")._pool[0].get());

  GameObject* placed = pooler.GetPooledObject("Coin", Vector3(4, 5, 6), true);
  // The requested position replaces the one from the template, which is (1, 2, 3).
  EXPECT_EQ(placed->transform().position(), Vector3(4, 5, 6));

  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetPositionAndRotation(Vector3(-1, 0, 2), Quaternion::Euler(0, 90, 0));
  // The single copy is still in use as byMember, so this request makes the pool grow and the pose
  // is applied to a newly made copy.
  GameObject* posed = pooler.GetPooledObject(ObjectPoolItems::LoopAudioSource, marker.transform(), true);
  EXPECT_EQ(posed->transform().position(), Vector3(-1, 0, 2));
  // Compared as an angle with a small tolerance, since rotations are floating-point values.
  EXPECT_NEAR(Quaternion::Angle(posed->transform().rotation(), marker.transform().rotation()), 0.0f, 1e-3f);

  PoolProbe* probe = pooler.GetPooledObject<PoolProbe>("Coin", true);
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->gameObject().activeSelf());

  pooler.DisableAllPooled();
  for (const auto& [name, pool] : pooler.pooledItemsList) {
    for (const auto& copy : pool._pool) EXPECT_FALSE(copy->activeInHierarchy()) << name;
  }
}

TEST_F(ObjectPoolerTest, ASecondPoolOfOneNameIsLeftOut) {
  ObjectPooler& pooler = LoadPooler(true, R"(, {"itemName": "Coin", "objectToPool": "templates/coin.json", "amountToPool": 5},
                                              {"itemName": "Gem", "objectToPool": "templates/coin.json", "amountToPool": 2})");
  EXPECT_TRUE(log().Contains("Pool name Coin is used by two pools"));
  // The first pool stays as it was: its 3 copies are neither replaced by the second pool's 5 nor
  // added to them. Gem shows that the entries after the duplicate are still filled.
  EXPECT_EQ(pooler.GetPooledObjectQuantity("Coin"), 3);
  EXPECT_EQ(pooler.GetPooledObjectQuantity("Gem"), 2);
}

TEST_F(ObjectPoolerTest, AFillIsBoundedWhateverTheDataSays) {
  // Has no components, which keeps the 10000 copies made below cheap.
  WriteAsset("templates/bare.json", R"({"name": "Bare"})");
  LoadScene(R"({"objects": [{"name": "Pooler", "components": [{"type": "ObjectPooler", "itemsToPool": [
    {"itemName": "Huge", "objectToPool": "templates/bare.json", "amountToPool": 2147483647},
    {"itemName": "None", "objectToPool": "templates/bare.json", "amountToPool": -5, "shouldExpand": true}]}]}]})");
  ObjectPooler* pooler = ObjectPooler::Instance();
  ASSERT_NE(pooler, nullptr);
  EXPECT_EQ(pooler->GetPooledObjectQuantity("Huge"), kMaxCopiesPerFill);
  EXPECT_TRUE(log().Contains("Pool Huge asks for 2147483647 copies; it is filled with 10000"));
  EXPECT_EQ(pooler->GetPooledObjectQuantity("None"), 0);
  // The negative amount fills nothing, but the pool exists and may grow, so a request still gets
  // an object.
  EXPECT_NE(pooler->GetPooledObject("None", true), nullptr);
}

TEST_F(ObjectPoolerTest, RunTimePoolsAreMadeOnceWithCopiesThatWakeWhenHandedOut) {
  ObjectPooler& pooler = LoadPooler(true);
  // Filling the Coin pool has already written wake-up calls, which would mix with those of the
  // pools made below.
  PoolProbe::Journal().clear();
  Template* coin = Resources::LoadTemplate("templates/coin.json");
  Ingredient salt("Salt", coin);
  Ingredient pepper("Pepper", coin);
  pooler.AddPoolItems(std::vector<Ingredient*>{&salt, &pepper}, 2);
  // Salt has a pool by now, so this call changes nothing: the count stays at 2, not 5 or 7, and
  // Init does not run again.
  pooler.AddPoolItems(std::vector<Ingredient*>{&salt}, 5);
  EXPECT_EQ(pooler.GetPooledObjectQuantity("Salt"), 2);
  EXPECT_EQ(pooler.GetPooledObjectQuantity("Pepper"), 2);
  EXPECT_EQ(salt.initialised.size(), 2u);
  // Init ran on switched-off copies and nothing of them woke.
  EXPECT_EQ(PoolProbe::Journal(), std::vector<std::string>(4, "Coin.Init (off)"));
  // The copies are roots of the scene, so no parent that is switched off can keep them from waking
  // when they are handed out.
  for (const auto& copy : salt.initialised) EXPECT_EQ(copy->transform().parent(), nullptr);

  PoolProbe::Journal().clear();
  GameObject* a = pooler.GetPooledObject("Salt", true);
  GameObject* b = pooler.GetPooledObject("Salt", true);
  GameObject* grown = pooler.GetPooledObject("Salt", true);
  EXPECT_EQ(a, salt.initialised[0].get());
  EXPECT_EQ(b, salt.initialised[1].get());
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(salt.initialised.size(), 3u);
  EXPECT_EQ(grown->transform().position(), Vector3(1, 2, 3));
  // The two ready copies only wake. The third is made on demand and still gets its Init while off,
  // before Awake, so a component can rely on that order in a grown pool too.
  EXPECT_EQ(PoolProbe::Journal(), (std::vector<std::string>{"Coin.Awake", "Coin.OnEnable", "Coin.Awake", "Coin.OnEnable",
                                                            "Coin.Init (off)", "Coin.Awake", "Coin.OnEnable"}));
}

// The instance is null before a scene brings a pooler and again after its destruction, so callers
// must be ready for null.
TEST_F(ObjectPoolerTest, InstanceFollowsTheScenesPooler) {
  EXPECT_EQ(ObjectPooler::Instance(), nullptr);
  ObjectPooler& pooler = LoadPooler(true);
  EXPECT_EQ(ObjectPooler::Instance(), &pooler);
  Destroy(&pooler.gameObject());
  engine().FlushDestroys();
  EXPECT_EQ(ObjectPooler::Instance(), nullptr);
}

}  // namespace
}  // namespace cantoss
