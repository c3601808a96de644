// The spawners a minigame scene uses, the manager base's events, and scene loads that call
// back.
#include <gtest/gtest.h>

#include <fstream>

#include "economy/loop/LoopFixture.h"
#include "economy/loop/MinigameManager.h"
#include "economy/loop/MinigameSpawner.h"
#include "economy/loop/ObjectSpawner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/script/EventDispatchManager.h"

namespace cantoss::testing {
namespace {

using script::EventDispatchManager;

// Templates in a folder of their own.
class SpawnerTest : public LoopTest {
 protected:
  // The base fixture is set up first, then the assets path is pointed at a fresh folder, so
  // template names such as "T0.json" in a scene resolve to what Write puts there.
  void SetUp() override {
    LoopTest::SetUp();
    _assets = std::make_unique<TempDir>();
    Application::SetAssetsPath(_assets->path());
  }
  // The stream is a temporary that ends with the statement, so the file is flushed and closed
  // before a scene that names it is loaded.
  void Write(const std::string& name, const std::string& text) { std::ofstream(_assets->File(name)) << text; }
  // Matches the exact name and the object's own switch, so objects a pool holds switched off are
  // left out of the count.
  size_t Count(const std::string& name) {
    size_t n = 0;
    for (const auto& go : engine().objects()) n += go->name() == name && go->activeSelf() ? 1 : 0;
    return n;
  }
  std::unique_ptr<TempDir> _assets;
};

// Five events run through a list of three templates, so the turn passes from T2 back to T0. The
// second entry sits in the same component, to show that it does not move on events meant for the
// first.
TEST_F(SpawnerTest, EachEventMakesTheNextTemplateOfItsEntryInTurn) {
  // The object in a template takes the name of its file, T0.json making an object "T0", which lets
  // Count tell which template was used.
  for (const char* t : {"T0", "T1", "T2", "Other"}) Write(std::string(t) + ".json", std::string(R"({"name": ")") + t + "\"}");
  LoadScene(R"({"objects": [{"name": "Spawner", "components": [{"type": "MinigameSpawner", "miniGames": [
      {"spawnEventName": "next", "templates": [{"templateName": "T0.json"}, {"templateName": "T1.json"}, {"templateName": "T2.json"}]},
      {"spawnEventName": "other", "templates": [{"templateName": "Other.json"}]}]}]}]})");
  const char* expected[] = {"T0", "T1", "T2", "T0", "T1"};
  size_t made[3] = {0, 0, 0};
  for (const char* name : expected) {
    EventDispatchManager::Dispatch("next", nullptr);
    // The digit in the name is the index: "T2" adds one to made[2]. All three counts are compared
    // after each event, so a wrong template, or two made at once, shows up immediately. The loop
    // ends at 2, 2 and 1.
    ++made[name[1] - '0'];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Count("T" + std::to_string(i)), made[i]) << "after " << name;
  }
  EXPECT_EQ(Count("Other"), 0u) << "an entry hears only its own event";

  // The step lets the destruction take effect before the listeners are counted. A sixth event
  // would be T2's turn, so T2 is the one that must stay at 1.
  Destroy(engine().Find("Spawner"));
  engine().Step();
  EXPECT_EQ(EventDispatchManager::ListenerCount("next"), 0u) << "the subscriptions go with the spawner";
  EventDispatchManager::Dispatch("next", nullptr);
  EXPECT_EQ(Count("T2"), 1u);
}

// Loads through the engine instead of the fixture's LoadScene, because the returned error text is
// what is being checked.
TEST_F(SpawnerTest, AnEntryWithoutTemplatesIsRefusedAtLoad) {
  const std::string error = engine().LoadSceneFromJson(
      R"({"objects": [{"components": [{"type": "MinigameSpawner", "miniGames": [{"spawnEventName": "next", "templates": []}]}]}]})",
      "spawner");
  EXPECT_NE(error.find("templates: an entry needs at least one template"), std::string::npos) << error;
}

TEST_F(SpawnerTest, ThePoolHandsOutOnlyIdleObjectsAndTakesThemBackWhenSwitchedOff) {
  // The ball has its body on the root and names no item for OnDisableEnqueue, while the plain
  // object below names its item and has its body on a child. Together they cover both ways a spawn
  // can set a velocity.
  Write("ball.json", R"({"name": "Ball", "components": [{"type": "OnDisableEnqueue"}, {"type": "Rigidbody2D", "gravityScale": 0}]})");
  Write("plain.json", R"({"name": "Plain", "components": [{"type": "OnDisableEnqueue", "itemName": "Plain"}],
      "children": [{"name": "Part", "components": [{"type": "Rigidbody2D", "gravityScale": 0}]}]})");
  LoadScene(R"({"objects": [{"components": [{"type": "ObjectSpawner", "objectsDataArray": [
      {"name": "Ball", "maxQuantity": 3, "objectTemplate": {"templateName": "ball.json"}},
      {"name": "Plain", "maxQuantity": 1, "objectTemplate": {"templateName": "plain.json"}}]}]}]})");
  ObjectSpawner* spawner = ObjectSpawner::Instance();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->IdleCount("Ball"), 3u);
  EXPECT_EQ(Count("Ball"), 0u) << "made switched off";

  // Four requests meet three idle balls. Those for x = 0, 1 and 2 are served and the one for x = 3
  // makes nothing, since the pool does not grow beyond its maxQuantity.
  for (int i = 0; i < 4; ++i) spawner->SpawnItem("Ball", true, Vector3(i, 1, 0), Quaternion::identity(), Vector3(2, 3, 4));
  EXPECT_EQ(Count("Ball"), 3u) << "no more than are idle";
  EXPECT_EQ(spawner->IdleCount("Ball"), 0u);
  EXPECT_TRUE(log().Contains("Spawning item Ball - Null body:False"));
  GameObject* first = nullptr;
  // The balls share one name, so the position asked for in the first request picks out the first
  // ball.
  for (const auto& go : engine().objects()) {
    if (go->name() == "Ball" && go->transform().position() == Vector3(0, 1, 0)) first = go.get();
  }
  ASSERT_NE(first, nullptr) << "placed where asked";
  // The body is two-dimensional, so the z of the requested (2, 3, 4) is dropped.
  EXPECT_EQ(first->GetComponent<physics2d::Rigidbody2D>()->velocity(), Vector2(2, 3));

  // Switching the ball off is all the test does to return it; Enqueue is not called here.
  first->SetActive(false);
  EXPECT_EQ(spawner->IdleCount("Ball"), 1u) << "back once switched off";
  // The other two balls are still out, so the one just returned is the sole candidate, and finding
  // it switched on again proves that it was reused.
  spawner->SpawnItem("Ball", true, Vector3(9, 0, 0), Quaternion::identity(), Vector3::zero());
  EXPECT_TRUE(first->activeSelf()) << "the same object again";

  spawner->SpawnItem("Plain", true, Vector3(5, 6, 7), Quaternion::identity(), Vector3(1, -1, 0));
  EXPECT_TRUE(log().Contains("Spawning item Plain - Null body:True"));
  // The child has no offset of its own in the template, so its body ends up at the x and y where
  // the root was placed.
  auto* part = engine().Find("Part")->GetComponent<physics2d::Rigidbody2D>();
  EXPECT_EQ(part->velocity(), Vector2(1, -1)) << "the bodies among its children move instead";
  EXPECT_EQ(part->position(), Vector2(5, 6));

  spawner->SpawnItem("Nothing", true, Vector3::zero(), Quaternion::identity(), Vector3::zero());
  // Enqueue under an unknown name must not create a pool as a side effect, so the idle count is
  // still 0 afterwards.
  spawner->Enqueue("Nothing", first);
  EXPECT_EQ(spawner->IdleCount("Nothing"), 0u) << "a name without a pool takes and gives nothing";
}

// A minigame of the tests: what the base calls, in order.
class CountingManager : public MinigameManager {
 public:
  // Each override appends its word and a space, so one string comparison checks which calls came,
  // how often and in what order.
  std::string calls;
  void ProgressChanged(GameObject*) override { calls += "progress "; }
  void GameStarted() override { calls += "started "; }
  void GameEnded() override { calls += "ended "; }
  void Initialize() override { calls += "init "; }
};

TEST_F(SpawnerTest, AMinigameManagerHearsItsEventsSendsItsOwnAndLetsGoWhenDestroyed) {
  GameObject& go = engine().CreateGameObject("Minigame");
  // The object is off while the component is added, so the event names are all filled in before it
  // is switched on below.
  go.SetActive(false);
  auto& m = go.AddComponent<CountingManager>();
  m.startMiniGameEventName = "begin";
  m.endMiniGameEventName = "finish";
  m.progressChangedEventName = "progress";
  m.onCompleteOrRewardWindowClosed = "closed";
  m.onGameStartedEventName = {"startedA", "startedB"};
  m.onGameEndedEventName = {"endedA"};
  std::string sent;
  for (const char* name : {"startedA", "startedB", "endedA"}) {
    // The name is captured by value because the loop variable changes, while the log string and
    // the object are captured by reference. Comparing the sender's address shows that the manager
    // passes its own object along.
    EventDispatchManager::Subscribe(name, [&sent, name, &go](GameObject* sender) {
      sent += std::string(name) + (sender == &go ? " " : "(not from the manager) ");
    });
  }
  go.SetActive(true);
  EXPECT_EQ(m.calls, "init ");
  EventDispatchManager::Dispatch("begin", nullptr);
  EXPECT_FALSE(m.gameEnded());
  EventDispatchManager::Dispatch("progress", nullptr);
  EventDispatchManager::Dispatch("finish", nullptr);
  EXPECT_TRUE(m.gameEnded());
  // The closing event adds none of the recorded calls, so the list still ends with "ended ".
  EventDispatchManager::Dispatch("closed", nullptr);
  EXPECT_EQ(m.calls, "init started progress ended ");
  EXPECT_EQ(sent, "startedA startedB endedA ");

  // After the step, none of the four incoming events may still have a listener that points at the
  // destroyed manager.
  Destroy(&go);
  engine().Step();
  for (const char* name : {"begin", "finish", "progress", "closed"}) EXPECT_EQ(EventDispatchManager::ListenerCount(name), 0u) << name;
}

// Scene loads with the repository's scenes.
class SceneHelperTest : public LoopTest {};

TEST_F(SceneHelperTest, OnlyTheLastLoadAskedForCallsBackOnceItsSceneIsThere) {
  int first = 0, second = 0;
  // Both loads are asked for before any step runs, so the second replaces the first while it is
  // still pending.
  SceneHelper::LoadSceneFade("start", LoadSceneMode::Single, 1.0f, Color::black(), [&] { ++first; });
  SceneHelper::LoadSceneFade("start", LoadSceneMode::Single, 1.0f, Color::black(), [&] {
    ++second;
    EXPECT_EQ(engine().activeScene().name(), "start") << "called once the scene is there";
  });
  EXPECT_EQ(SceneHelper::PendingScene(), "start");
  StepSeconds(0.4f);
  EXPECT_EQ(second, 0) << "the screen is still fading to black";
  // By now 0.4 + 1.5 = 1.9 seconds have passed, the scene is in place and nothing is pending. The
  // expectation inside the callback checks the order of the two from within the call itself.
  StepSeconds(1.5f);
  EXPECT_EQ(first, 0) << "replaced before its scene loaded";
  EXPECT_EQ(second, 1);
  EXPECT_EQ(SceneHelper::PendingScene(), "");
}

TEST_F(SceneHelperTest, AGameLoadsItsSceneAndThenMakesItsTemplate) {
  MiniGamesData data;
  Fill(data, {{"start", 0}});
  // The template is set on the single entry that Fill was given, before level 1 is started. The
  // file is scene_fade.json, but the object looked for below is named "SceneFade".
  data.dataMultipleList[0].dataList[0].templateName = "templates/scene_fade.json";
  data.StartNewLevel(1);
  StepSeconds(0.7f);
  EXPECT_EQ(engine().activeScene().name(), "start");
  EXPECT_NE(engine().Find("SceneFade"), nullptr) << "the game's template, made in its scene";
  EXPECT_TRUE(log().Contains("Instantiating level"));
}

}  // namespace
}  // namespace cantoss::testing
