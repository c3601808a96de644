// The order of hooks for objects in a loaded scene and for objects created during play,
// activation reaching children, and deferred destruction with weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace cantoss {

namespace {
// One list shared by all recorders, so that the order of hooks across different objects can be
// compared. It lives as long as the process, so entries outlast a test unless they are cleared.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
}  // namespace

// Writes "<label>.<hook>" to the journal for every hook it gets.
class HookRecorder : public Component {
 public:
  // Stays "?" for hooks that run before a test sets it, as Awake and OnEnable do when AddComponent
  // wakes the component at once.
  std::string label = "?";
  // Only tested for being set; the object it points at is not used. A scene can therefore point it
  // at its own object.
  Ref<GameObject> spawnOnStart;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (spawnOnStart) {
      // The new recorder's own spawnOnStart is empty, so its Start creates nothing and the
      // spawning ends after one object.
      auto& child = GameObject::Create("spawned");
      child.AddComponent<HookRecorder>().label = "spawned";
    }
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

// Registration lets scene JSON name this type and set both fields; "@a" in spawnOnStart refers to
// the object whose id is "a".
CANTOSS_TYPE(HookRecorder) {
  t.Base<Component>();
  t.Field("label", &HookRecorder::label);
  t.Field("spawnOnStart", &HookRecorder::spawnOnStart);
}

namespace {

class HookOrderTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared after the base set-up, so a test begins without entries from an earlier test or from
    // the set-up itself.
    Journal().clear();
  }
  // Empties the journal as it reads it, so each expectation covers only the hooks since the last
  // call.
  std::vector<std::string> Take() {
    auto out = Journal();
    Journal().clear();
    return out;
  }
};

TEST_F(HookOrderTest, SceneObjectsWakeInOrderThenStartBeforeTheFirstUpdate) {
  LoadScene(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "HookRecorder", "label": "a"}],
     "children": [{"name": "B", "components": [{"type": "HookRecorder", "label": "b"}]}]},
    {"name": "C", "active": false, "components": [{"type": "HookRecorder", "label": "c"}]}
  ]})");
  // Awake and OnEnable run as a pair for each component, a parent before its child. C is inactive
  // and stays silent.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  engine().Step();
  // 1/60 s is less than one physics step: no FixedUpdate in the first frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

  // Two frames of 1/60 s make about 0.033 s, enough for one physics step, so FixedUpdate now runs
  // once, ahead of Update.
  engine().Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                                               "b.LateUpdate"}));
}

TEST_F(HookOrderTest, ObjectsCreatedDuringPlayStartBeforeTheirFirstUpdate) {
  LoadScene(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "HookRecorder", "label": "a", "spawnOnStart": "@a"}]}]})");
  // Drops a's own Awake and OnEnable from the load.
  Take();
  engine().Step();
  // Created inside a's Start: woken at once (inside AddComponent, before its label is
  // set), started in the same Start pass, updated
  // in the same frame since its Start ran before the Update pass.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "?.Awake", "?.OnEnable", "spawned.Start", "a.Update",
                                               "spawned.Update", "a.LateUpdate", "spawned.LateUpdate"}));
}

TEST_F(HookOrderTest, ActivationReachesChildrenAndStopsAtInactiveOnes) {
  auto& parent = GameObject::Create("P");
  // Switched off before anything is added below it; otherwise AddComponent would wake the child at
  // once, with the label still "?".
  parent.SetActive(false);
  auto& child = GameObject::Create("C", &parent.transform());
  child.AddComponent<HookRecorder>().label = "child";
  auto& grandchild = GameObject::Create("G", &child.transform());
  grandchild.SetActive(false);
  grandchild.AddComponent<HookRecorder>().label = "grand";
  EXPECT_TRUE(Take().empty());  // nothing wakes under an inactive parent

  // The child's first activation brings its delayed Awake. The grandchild's own flag is still off,
  // so the walk stops there.
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  EXPECT_FALSE(grandchild.activeInHierarchy());

  parent.SetActive(false);
  // The grandchild was never enabled, so it gets no OnDisable.
  EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable"}));
  engine().Step();
  EXPECT_TRUE(Take().empty());  // no per-frame hooks while inactive, and no Start either
}

TEST_F(HookOrderTest, DestroyWaitsForTheEndOfTheFrameAndEmptiesEveryRef) {
  auto& go = GameObject::Create("Doomed");
  auto& rec = go.AddComponent<HookRecorder>();
  rec.label = "d";
  auto& child = GameObject::Create("Child", &go.transform());
  Ref<GameObject> goRef(&go);
  Ref<HookRecorder> recRef(&rec);
  Ref<GameObject> childRef(&child);
  // Uses up Start and the first frame without a physics step, so the next frame shows the regular
  // hooks and then the destruction.
  engine().Step();
  Take();

  Destroy(&go);
  EXPECT_TRUE(goRef);  // still there until the frame ends
  // The two tests differ on purpose: alive() turns false as soon as Destroy is called, while the
  // Ref itself empties only when the object is gone.
  EXPECT_FALSE(goRef.alive());
  EXPECT_EQ(engine().FindObjectOfType<HookRecorder>(), nullptr);
  engine().Step();
  // A doomed object still gets its hooks for the frame, then OnDisable and OnDestroy at its end.
  EXPECT_EQ(Take(), (std::vector<std::string>{"d.FixedUpdate", "d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(recRef);
  // The child was never passed to Destroy; it goes with its parent.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(recRef.get(), nullptr);
}

TEST_F(HookOrderTest, DisabledComponentWaitsForItsStart) {
  auto& go = GameObject::Create("G");
  auto& rec = go.AddComponent<HookRecorder>();
  rec.label = "r";
  // Awake and OnEnable have already run inside AddComponent, so what is held back here is Start
  // and the hooks of each frame.
  rec.SetEnabled(false);
  Take();
  engine().StepFrames(2);
  EXPECT_TRUE(Take().empty());
  rec.SetEnabled(true);
  engine().Step();
  const auto j = Take();
  // Guards the two indexes below. Hooks after Start are left unchecked.
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "r.OnEnable");
  EXPECT_EQ(j[1], "r.Start");
}

TEST_F(HookOrderTest, StartsRunInTheOrderTheComponentsWereMadeWhateverTheOrderTheyWokeIn) {
  // Made in the order first, second, third, but first wakes last, so a queue in waking order would
  // put second ahead of it.
  auto& sleeper = GameObject::Create("Sleeper");
  sleeper.SetActive(false);
  sleeper.AddComponent<HookRecorder>().label = "first";
  auto& second = GameObject::Create("Second").AddComponent<HookRecorder>();
  second.label = "second";
  auto& flicker = GameObject::Create("Flicker");
  flicker.AddComponent<HookRecorder>().label = "third";
  flicker.SetActive(false);  // woke, then switched off before its Start
  auto& doomed = GameObject::Create("Doomed");
  doomed.AddComponent<HookRecorder>().label = "doomed";
  Destroy(&doomed);
  // Destroys at once instead of at the end of a frame, so the object is gone before the Start
  // pass.
  engine().FlushDestroys();  // leaves a gap where its Start was due
  sleeper.SetActive(true);
  flicker.SetActive(true);
  Take();
  engine().Step();
  auto j = Take();
  // Starts come before the other hooks, so three entries are enough. A shorter journal would be
  // padded with empty strings and fail the comparison.
  j.resize(3);
  EXPECT_EQ(j, (std::vector<std::string>{"first.Start", "second.Start", "third.Start"}));
  // A second frame shows that no Start is repeated, even for the component that was switched off
  // and on again.
  engine().Step();
  for (const std::string& hook : Take()) EXPECT_EQ(hook.find(".Start"), std::string::npos) << hook << " twice";
}

TEST_F(HookOrderTest, BadFieldNamesFileObjectAndFieldAndBuildsNothing) {
  // The good object stands first, so a loader that built objects while still reading would have
  // woken it before reaching the bad one.
  const std::string error = engine().LoadSceneFromJson(R"({"objects": [
    {"name": "Good", "components": [{"type": "HookRecorder", "label": "good"}]},
    {"name": "Bad", "components": [{"type": "HookRecorder", "label": 7}]}
  ]})", "scenes/broken.json");
  EXPECT_NE(error.find("scenes/broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("Bad"), std::string::npos) << error;
  EXPECT_NE(error.find("label"), std::string::npos) << error;
  EXPECT_NE(error.find("expected a string"), std::string::npos) << error;
  EXPECT_TRUE(Take().empty());  // the good object never woke
  EXPECT_EQ(engine().Find("Good"), nullptr);
}

TEST_F(HookOrderTest, LoaderErrorsNameWhatIsWrong) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each text is only a part of the error, so the path and the rest of the wording may change
  // without failing here.
  const Case cases[] = {
      {R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})", "unknown component type \"NoSuchType\""},
      {R"({"objects": [{"name": "X", "components": [{"type": "HookRecorder", "lable": "x"}]}]})", "unknown field \"lable\""},
      {R"({"objects": [{"name": "X", "components": [{"type": "HookRecorder", "spawnOnStart": "@nobody"}]}]})",
       "no object with id \"nobody\""},
      {R"({"objects": [{"name": "X", "colour": 1}]})", "unknown member \"colour\""},
      {R"({"objects": [{"name": "X", "position": [1, 2]}]})", "position"},
      {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "used twice"},
      {R"({"objects": [}})", "not valid JSON"},
      {R"([1, 2])", "a scene file is"},
  };
  for (const auto& c : cases) {
    const std::string error = engine().LoadSceneFromJson(c.json, "case.json");
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
  }
  // One check after the loop covers all cases: no recorder woke in any of them, not even where
  // only the reference was wrong.
  EXPECT_TRUE(Take().empty());
}

TEST_F(HookOrderTest, SceneLoadReplacesTheOldSceneAndKeepsPersistentObjects) {
  LoadScene(R"({"objects": [{"name": "Old", "components": [{"type": "HookRecorder", "label": "old"}]},
                            {"name": "Kept", "components": [{"type": "HookRecorder", "label": "kept"}]}]})");
  // Marked before the next load, which would otherwise remove it along with "Old".
  engine().DontDestroyOnLoad(*engine().Find("Kept"));
  engine().Step();
  Take();
  int loaded = 0;
  // The listener holds a reference to the local counter, so it must not be called after the test
  // returns.
  engine().sceneLoaded().AddListener([&](Scene& s) {
    ++loaded;
    EXPECT_EQ(s.name(), "next");
  });
  ASSERT_EQ(engine().LoadSceneFromJson(R"({"objects": [{"name": "New", "components": [{"type": "HookRecorder", "label": "new"}]}]})",
                                       "next"),
            "");
  // The old scene is torn down completely before the new one wakes, and without waiting for a
  // Step. No entry from "kept" appears: it is neither disabled nor woken a second time.
  EXPECT_EQ(Take(), (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(engine().Find("Kept"), nullptr);
  EXPECT_EQ(engine().Find("Old"), nullptr);
}

}  // namespace
}  // namespace cantoss
