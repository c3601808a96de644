// Scene loads behind a colour fade.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/script/ActionList.h"
#include "platform/script/SceneTransitions.h"
#include "platform/script/ScreenFade.h"
#include "support/EngineFixture.h"

namespace cantoss::script {
namespace {

namespace fs = std::filesystem;

// What a UI would be asked to draw, frame by frame.
class RecordingDisplay final : public FadeDisplay {
 public:
  // Each call adds one alpha, so the vector is the fade's history in call order, while colour
  // keeps just the last one passed.
  void ShowFade(const ScreenFade& fade) override {
    alphas.push_back(fade.alpha());
    colour = fade.color;
  }
  void HideFade(const ScreenFade&) override { ++hides; }
  std::vector<float> alphas;
  Color colour;
  int hides = 0;
};

class SceneTransitionTest : public cantoss::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const fs::path assets = fs::path(dataDir().path()) / "assets";
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes/next.json") << R"({"objects": [{"name": "NextRoot"}]})";
    Application::SetAssetsPath(assets.string());
    // The fade gets the address of a fixture member, which dies with the fixture; TearDown
    // therefore takes it back first.
    ScreenFade::SetDisplay(&display);
    LoadScene(R"({"objects": [{"name": "OldRoot"}]})");
  }
  void TearDown() override {
    ScreenFade::SetDisplay(nullptr);
    EngineTest::TearDown();
  }
  RecordingDisplay display;
};

TEST_F(SceneTransitionTest, TheSceneLoadsBehindTheFadeAndCallsBackOnce) {
  int calls = 0;
  bool newSceneThere = false;
  // No alpha the display records should be -1, so a callback that never ran cannot pass for one
  // that ran at alpha 0.
  float alphaAtLoad = -1;
  // The callback captures this test's locals by reference, so the transition has to finish within
  // the test; the handle check below shows that it did.
  GameObject* transition = SceneTransitions::LoadScene("next", 1.0f, Color::red(), [&] {
    ++calls;
    newSceneThere = engine().Find("NextRoot") != nullptr && engine().Find("OldRoot") == nullptr;
    alphaAtLoad = display.alphas.empty() ? -1 : display.alphas.back();
  });
  ASSERT_NE(transition, nullptr);
  // No frame has been stepped yet, so the fade must reach the display within the LoadScene call
  // itself.
  EXPECT_EQ(display.colour, Color::red());
  // The raw pointer would dangle once the transition destroys its object; the Ref turns false
  // instead.
  Ref<GameObject> handle(transition);

  StepSeconds(0.25f);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(engine().Find("OldRoot"), nullptr);  // still covering
  StepSeconds(2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(newSceneThere);
  EXPECT_EQ(alphaAtLoad, 1.0f);  // fully covered while the scene changed
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "next");
  EXPECT_FALSE(handle);          // the transition object is gone once clear
  EXPECT_EQ(display.alphas.back(), 0.0f);
  EXPECT_EQ(display.hides, 1);

  // The fade rose, then fell, without steps back.
  size_t top = 0;
  while (top + 1 < display.alphas.size() && display.alphas[top + 1] >= display.alphas[top]) ++top;
  // top is the last index of the opening climb: 0, 0.5, 1, 1, 0.5, 0 gives top = 3, and from there
  // each alpha may only stay or drop.
  for (size_t i = top + 1; i < display.alphas.size(); ++i) EXPECT_LE(display.alphas[i], display.alphas[i - 1]);
}

TEST_F(SceneTransitionTest, AMissingSceneIsLoggedAndNeverCallsBack) {
  int calls = 0;
  Ref<GameObject> handle(SceneTransitions::LoadScene("absent", 0.5f, Color::black(), [&] { ++calls; }));
  // A failed load must still end the transition: the old scene stays, the callback is skipped and
  // the object goes away.
  StepSeconds(1.5f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log().Contains("scene 'absent' was not loaded"));
  EXPECT_NE(engine().Find("OldRoot"), nullptr);
  EXPECT_FALSE(handle);
}

TEST_F(SceneTransitionTest, TheLoadActionFadesToo) {
  // The colour has three components, yet must equal Color::blue(), alpha included.
  LoadScene(R"({"objects": [{"name": "List", "components": [{"type": "ActionList", "actions": [
    {"type": "ActionLoadScene", "sceneName": "next", "duration": 0.4, "color": [0, 0, 1]}]}]}]})");
  engine().Find("List")->GetComponent<ActionList>()->Execute();
  EXPECT_EQ(display.colour, Color::blue());
  StepSeconds(1.0f);
  EXPECT_NE(engine().Find("NextRoot"), nullptr);
}

}  // namespace
}  // namespace cantoss::script
