// The level shown to the player during a match: the shipped scene's level label over the
// shipped level table, counted from 1.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/script/VariablesManager.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

using nlohmann::json;

class LevelLabelTest : public testing::EngineTest {};

TEST_F(LevelLabelTest, TheShippedLabelShowsTheLevelBeingPlayedFromOne) {
  const json shipped = json::parse(std::ifstream(testing::AssetsPath() + "/scenes/match.json"));
  json canvas;
  for (const json& o : shipped["objects"]) {
    if (o.value("id", "") == "levelCanvas") canvas = o;
  }
  ASSERT_FALSE(canvas.is_null()) << "the match scene has no level label";
  struct Case {
    float level;
    const char* text;
  };
  // The last one lies beyond the table (a random record is played): still its own number.
  const Case cases[] = {{0, "LEVEL 1"}, {2, "LEVEL 3"}, {9, "LEVEL 10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    script::VariablesManager::DeclareGlobal(script::VariableDeclaration{"level", script::VariableType::Float, 0.0f, false});
    script::VariablesManager::SetGlobal("level", c.level);
    LoadScene(json{{"objects", {canvas}}}.dump());
    engine().Step();
    const ui::TextLabel* label = engine().Find("Level Label")->GetComponent<ui::TextLabel>();
    EXPECT_EQ(label->text, c.text);
    // A win raises the level before the scene is left: the label keeps the level played.
    script::VariablesManager::SetGlobal("level", c.level + 1);
    engine().Step();
    EXPECT_EQ(label->text, c.text);
  }
}

}  // namespace
}  // namespace cantoss
