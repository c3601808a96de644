// Template references: authored in scene data, instantiated at once in three placements,
// and in the background through the scheduler, with every way of ending without a copy.
#include <gtest/gtest.h>

#include "platform/engine/FieldCodec.h"
#include "services/pools/PoolsFixture.h"
#include "services/pools/TemplateRef.h"
#include "services/scheduler/RoutineLoader.h"

namespace cantoss {

// Gives a template reference a place in a component, so that the first test can fill one from
// scene data instead of setting it in code.
class PrizeSpawner : public Component {
 public:
  TemplateRef prize;
};

// Ties the key "prize" in scene data to the member. The scene in the first test relies on this
// name and on the type's own.
CANTOSS_TYPE(PrizeSpawner) {
  t.Base<Component>();
  t.Field("prize", &PrizeSpawner::prize);
}

namespace {

// Holds three references that cover the outcomes of a lookup: a file that exists, a path at which
// nothing was written, and no name at all.
class TemplateRefTest : public PoolsTest {
 protected:
  void SetUp() override {
    PoolsTest::SetUp();
    WriteAsset("templates/prize.json", R"({"name": "Prize", "position": [1, 2, 3], "rotation": [0, 90, 0]})");
    // Background loads run on the scheduler, so one has to exist before an asynchronous test
    // starts. The last test removes it again to see what happens without one.
    GameObject::Create("Scheduler").AddComponent<RoutineLoader>();
    prize.templateName = "templates/prize.json";
    missing.templateName = "templates/nothing-here.json";
  }

 public:
  // Public because the case table further down reaches these through a TemplateRefTest reference.
  // Each test is a class derived from the fixture, and C++ does not let a derived class use
  // protected members through a reference to its base.
  TemplateRef prize, missing, unnamed;
};

TEST_F(TemplateRefTest, SceneDataHoldsItByPath) {
  LoadScene(R"({"objects": [{"name": "Spawner", "components": [
    {"type": "PrizeSpawner", "prize": {"templateName": "templates/prize.json"}}]}]})");
  auto* spawner = FindObjectOfType<PrizeSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->prize.templateName, "templates/prize.json");
  EXPECT_TRUE(spawner->prize.HasTemplate());
  EXPECT_FALSE(unnamed.HasTemplate());
}

// The first call loads the template and stores it in _template, and the second returns that same
// object. A path with no file and an empty name both give null and write nothing to the log.
TEST_F(TemplateRefTest, TemplateObjectLoadsOnceAndCaches) {
  Template* t = prize.TemplateObject();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(prize._template.get(), t);
  EXPECT_EQ(prize.TemplateObject(), t);
  EXPECT_EQ(missing.TemplateObject(), nullptr);
  EXPECT_EQ(unnamed.TemplateObject(), nullptr);
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(TemplateRefTest, InstantiatePlacements) {
  GameObject& parent = GameObject::Create("Table");
  // The parent stands away from the origin so that local and world positions differ. The
  // template's (1, 2, 3) becomes (11, 2, 3) in the world when the copy is placed under it.
  parent.transform().SetPosition(Vector3(10, 0, 0));

  GameObject* own = prize.InstantiateTemplate();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->transform().position(), Vector3(1, 2, 3));
  EXPECT_NEAR(own->transform().eulerAngles().y, 90.0f, 1e-3f);

  GameObject* at = prize.InstantiateTemplate(Vector3(0, 5, 0));
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->transform().position(), Vector3(0, 5, 0));
  // Giving a position replaces the template's rotation too: the copy stands unrotated, not at the
  // authored 90 degrees.
  EXPECT_NEAR(Quaternion::Angle(at->transform().rotation(), Quaternion::identity()), 0.0f, 1e-3f);

  GameObject* under = prize.InstantiateTemplate(parent.transform());
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->transform().parent(), &parent.transform());
  EXPECT_EQ(under->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(under->transform().position(), Vector3(11, 2, 3));
}

TEST_F(TemplateRefTest, ANameThatResolvesToNothingGivesNothingSilently) {
  GameObject& parent = GameObject::Create("Table");
  // The pointers are to const, so this also holds the three immediate overloads to being callable
  // on a reference that may not be changed.
  for (const TemplateRef* ref : {&missing, &unnamed}) {
    EXPECT_EQ(ref->InstantiateTemplate(), nullptr);
    EXPECT_EQ(ref->InstantiateTemplate(Vector3(1, 1, 1)), nullptr);
    EXPECT_EQ(ref->InstantiateTemplate(parent.transform()), nullptr);
  }
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(TemplateRefTest, AsyncCallsBackInALaterFrameWithTheCopy) {
  GameObject& parent = GameObject::Create("Table");
  parent.transform().SetPosition(Vector3(10, 0, 0));
  std::vector<GameObject*> done;
  prize.InstantiateTemplateAsync([&](GameObject& go) { done.push_back(&go); });
  prize.InstantiateTemplateAsync(&parent.transform(), [&](GameObject& go) { done.push_back(&go); });
  // Neither callback may run inside the call itself, so a caller can finish its own set-up before
  // the copy arrives.
  EXPECT_TRUE(done.empty());
  ASSERT_TRUE(engine().StepUntil([&] { return done.size() == 2; }, 10));
  // The requests finish in the order they were made. Without a parent the copy is placed at the
  // root with the template's own position; with one, that position is taken as local, giving x =
  // 10 + 1.
  EXPECT_EQ(done[0]->transform().parent(), nullptr);
  EXPECT_EQ(done[0]->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(done[1]->transform().parent(), &parent.transform());
  EXPECT_EQ(done[1]->transform().position(), Vector3(11, 2, 3));
}

TEST_F(TemplateRefTest, AsyncNeverCallsBackWithoutACopy) {
  struct Case {
    const char* what;
    // Starts one background load that must come to nothing. It gets the fixture for its references
    // and the counter that its callback would raise.
    std::function<void(TemplateRefTest&, int&)> start;
  };
  const Case cases[] = {
      {"missing template",
       [](TemplateRefTest& t, int& calls) { t.missing.InstantiateTemplateAsync([&calls](GameObject&) { ++calls; }); }},
      {"no name", [](TemplateRefTest& t, int& calls) { t.unnamed.InstantiateTemplateAsync([&calls](GameObject&) { ++calls; }); }},
      {"parent gone while loading",
       [](TemplateRefTest& t, int& calls) {
         GameObject& parent = GameObject::Create("Doomed");
         t.prize.InstantiateTemplateAsync(&parent.transform(), [&calls](GameObject&) { ++calls; });
         // The parent goes away after the request was accepted, so the load has to notice this
         // when it is about to place the copy, not only when it starts.
         Destroy(&parent);
       }},
      {"scheduler switched off",
       [](TemplateRefTest& t, int& calls) {
         t.prize.InstantiateTemplateAsync([&calls](GameObject&) { ++calls; });
         // This case has to stay last in the table, because nothing switches the scheduler back on
         // for a case after it.
         RoutineLoader::Instance()->gameObject().SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    int calls = 0;
    c.start(*this, calls);
    // Ten frames is the same limit within which the successful loads have to finish, so a callback
    // that was going to come would have come by now.
    engine().StepFrames(10);
    EXPECT_EQ(calls, 0) << c.what;
    // Beyond the silent callback, no copy may be left behind in the scene without an owner that
    // knows about it.
    EXPECT_EQ(engine().Find("Prize"), nullptr) << c.what;
  }
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(TemplateRefTest, AsyncWithoutASchedulerIsAConfigurationError) {
  Destroy(&RoutineLoader::Instance()->gameObject());
  // Without the flush the scheduler could still be found by the request below, and the test would
  // not reach the case it is about.
  engine().FlushDestroys();
  int calls = 0;
  prize.InstantiateTemplateAsync([&](GameObject&) { ++calls; });
  engine().StepFrames(5);
  EXPECT_EQ(calls, 0);
  // Unlike a template that cannot be found, a missing scheduler is reported, together with the
  // path that was to be loaded.
  EXPECT_TRUE(log().Contains("No RoutineLoader in the loaded scenes to load templates/prize.json in the background"));
}

}  // namespace
}  // namespace cantoss
