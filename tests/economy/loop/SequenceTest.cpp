// Which scene the game loop plays next for the player's level, the unlock goal and its
// progress, and the Mini Games Data asset as it loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "economy/loop/GameToUnlockPanel.h"
#include "economy/loop/LoopFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

namespace cantoss::testing {
namespace {

class SequenceTest : public LoopTest {};

// Each row gives the games, the player's level and how many games are asked for, then states how
// many are queued and which scenes may come first. Where chance decides, the row names the whole
// set of allowed scenes instead of one result.
TEST_F(SequenceTest, TheNextSceneIsChosenByThePlayersLevel) {
  struct Case {
    const char* what;
    std::vector<Game> games;
    bool randomLevels;
    int level;
    int subLevels;
    int queued;                       // MiniGamesCount
    std::set<std::string> loadable;   // the scene loaded is one of these
  };
  const std::vector<Game> five = {{"g0", 0}, {"g1", 1}, {"g2", 2}, {"g3", 3}, {"g4", 4}};
  // Without random levels, a level below the number of games plays the game with exactly that
  // unlock level, or the menu if there is none. At or above that number the choice is random among
  // the unlocked games: three games at level 3 allow g0 and g1, but not g9. The queue never holds
  // more than the eligible games, so three asked with two unlocked gives 2.
  const Case cases[] = {
      {"the game of the level", five, false, 2, 1, 1, {"g2"}},
      {"no game of the level: the menu", {{"g0", 0}, {"g1", 1}, {"g3", 3}, {"g4", 4}, {"g5", 5}}, false, 2, 1, 0, {"menu"}},
      {"past the count of games: any unlocked one", five, false, 7, 1, 1, {"g0", "g1", "g2", "g3", "g4"}},
      {"at the count of games: any unlocked one", {{"g0", 0}, {"g1", 1}, {"g9", 9}}, false, 3, 1, 1, {"g0", "g1"}},
      {"random levels: only unlocked ones", five, true, 1, 1, 1, {"g0", "g1"}},
      {"three asked, two eligible: two queued", {{"a", 0}, {"b", 1}, {"c", 5}}, true, 1, 3, 2, {"a", "b"}},
      {"nothing asked: the menu", five, false, 2, 0, 0, {"menu"}},
      {"a game unlocked later is never played early", {{"late", 3}}, true, 2, 1, 0, {"menu"}},
  };
  for (const Case& c : cases) {
    // Several seeds vary the random choice, and each outcome has to stay inside the allowed set.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
      Random::InitState(seed);
      MiniGamesData data;
      Fill(data, c.games);
      data.randomLevels = c.randomLevels;
      SetLevel(c.level);
      data.StartNewLevel(c.subLevels);
      EXPECT_EQ(MiniGamesData::MiniGamesCount, c.queued);
      // The game being loaded has already left the queue, so 2 queued leaves 1. When nothing is
      // queued the difference would be -1, hence the lower bound of 0.
      EXPECT_EQ(data.availableScenes().size(), static_cast<size_t>(std::max(c.queued - 1, 0))) << "one is loading";
      EXPECT_TRUE(c.loadable.count(SceneHelper::PendingScene())) << SceneHelper::PendingScene();
      for (const MiniGamesData::Data& left : data.availableScenes()) {
        EXPECT_TRUE(c.loadable.count(left.sceneName)) << left.sceneName;
        EXPECT_NE(left.sceneName, SceneHelper::PendingScene()) << "a game is queued once";
      }
    }
  }
  EXPECT_TRUE(log().Contains("No scenes to load loading menu"));
}

// Five games are asked for, but at level 1 only a and b are unlocked, since c needs level 4.
// StartNewLevel loads the first, LoadNextGame the second, and the next call finds the queue empty
// and goes to the menu.
TEST_F(SequenceTest, TheQueueIsPlayedOutBeforeTheMenu) {
  MiniGamesData data;
  Fill(data, {{"a", 0}, {"b", 0}, {"c", 4}});
  data.randomLevels = true;
  SetLevel(1);
  data.StartNewLevel(5);
  // The order is random, so the scenes are gathered in a set. Finding both names after two loads
  // also shows that neither was played twice.
  std::set<std::string> played = {SceneHelper::PendingScene()};
  data.LoadNextGame();
  played.insert(SceneHelper::PendingScene());
  EXPECT_EQ(played, (std::set<std::string>{"a", "b"}));
  data.LoadNextGame();
  EXPECT_EQ(SceneHelper::PendingScene(), "menu");
}

// The game's scene name is empty, so the name of the active scene is noted first and expected as
// the pending one.
TEST_F(SequenceTest, AGameWithoutASceneReloadsTheOpenScene) {
  LoadScene(R"({"objects": []})");
  const std::string open = engine().activeScene().name();
  MiniGamesData data;
  Fill(data, {{"", 0}});
  data.StartNewLevel(1);
  EXPECT_EQ(SceneHelper::PendingScene(), open);
}

// Equal unlock levels compare as equal, and the sort keeps them in their authored order.
TEST_F(SequenceTest, GamesAreSortedStablyByUnlockLevel) {
  MiniGamesData::Data low, high, alsoLow;
  low.unlockLevel = alsoLow.unlockLevel = 1;
  high.unlockLevel = 4;
  EXPECT_EQ(MiniGamesData::Comparison(low, high), -1);
  EXPECT_EQ(MiniGamesData::Comparison(high, low), 1);
  EXPECT_EQ(MiniGamesData::Comparison(low, alsoLow), 0);

  MiniGamesData data;
  Fill(data, {{"d", 3}, {"a", 1}, {"e", 3}, {"b", 1}, {"c", 1}, {"f", 0}});
  // Joining the scene names makes the order easy to compare: f has level 0, then a, b and c share
  // level 1, then d and e share level 3. Within a level the letters follow the order in which the
  // games were given.
  std::string order;
  for (const MiniGamesData::Data& g : data.dataList()) order += g.sceneName;
  EXPECT_EQ(order, "fabcde");
}

TEST_F(SequenceTest, AVersionWithoutAListPlaysTheFirstListAndSaysSoOnce) {
  MiniGamesData data;
  Fill(data, {{"one", 0}});
  // Copies the first list under version "2" and renames its scene, so the scene name tells which
  // list was chosen.
  MiniGamesData::DataList second("2", data.dataMultipleList[0].dataList);
  second.dataList[0].sceneName = "two";
  data.dataMultipleList.push_back(second);

  script::VariablesManager::SetGlobal("MiniGamesDataVersion", "2");
  EXPECT_EQ(data.dataList()[0].sceneName, "two");
  // No list has version "7", so the first one is used. The list is asked for twice under this
  // version, yet the message may appear in the log only once.
  script::VariablesManager::SetGlobal("MiniGamesDataVersion", "7");
  EXPECT_EQ(data.dataList()[0].sceneName, "one");
  data.dataList();
  int said = 0;
  for (const LogCapture::Line& l : log().Lines()) said += l.text.find("no game list of version \"7\"") != std::string::npos;
  EXPECT_EQ(said, 1);
}

struct Progress {
  float previous, current;
  bool all;
  std::string name;
  std::string sprite;
};

// Gathers what the sequence wrote to the globals. An unset sprite reads as an empty name, so a
// missing picture shows up as a failed comparison and not as a crash.
Progress ReadProgress() {
  using script::VariablesManager::GetGlobal;
  Progress p;
  p.previous = GetGlobal("PreviousGameToUnlockPercent").AsFloat();
  p.current = GetGlobal("CurrentGameToUnlockPercent").AsFloat();
  p.all = GetGlobal("AllGamesUnlocked").AsBool();
  p.name = GetGlobal("CurrentGameToUnlockName").AsString();
  Object* sprite = GetGlobal("CurrentGameToUnlockSprite").AsObject();
  p.sprite = sprite != nullptr ? sprite->name() : "";
  return p;
}

// Progress runs from the unlock level of the last unlocked game that has a picture, or from 0 if
// there is none, up to the level of the goal. At level 6 between 4 and 8 it is 2/4 = 0.5, and the
// previous value uses level 5, giving 0.25. At level 4 the previous value would be negative and is
// held at 0.
TEST_F(SequenceTest, TheUnlockGoalAndItsProgress) {
  struct Case {
    const char* what;
    std::vector<Game> games;
    int level;
    Progress expected;
  };
  const Case cases[] = {
      {"halfway from level 4 to level 8", {{"a", 0}, {"b", 4}, {"c", 8}}, 6, {0.25f, 0.5f, false, "Game c", "can"}},
      {"one level on: no earlier progress", {{"a", 0}, {"b", 4}, {"c", 8}}, 5, {0.0f, 0.25f, false, "Game c", "can"}},
      {"just unlocked", {{"a", 0}, {"b", 4}, {"c", 8}}, 4, {0.0f, 0.0f, false, "Game c", "can"}},
      {"a game without a picture is no goal", {{"a", 0}, {"b", 4, false}, {"c", 8}}, 2,
       {0.125f, 0.25f, false, "Game c", "can"}},
      {"no unlocked game with a picture: from level 0", {{"a", 0, false}, {"b", 4}}, 3,
       {0.5f, 0.75f, false, "Game b", "can"}},
      {"the first game still locked: from level 0", {{"a", 2}, {"b", 6}}, 1, {0.0f, 0.5f, false, "Game a", "can"}},
      {"every game unlocked: the coins", {{"a", 0}, {"b", 4}}, 9, {1.0f, 1.0f, true, "", "coin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Globals keep their values from one case to the next, so the name is cleared to keep an
    // earlier goal from being read as this one's.
    script::VariablesManager::SetGlobal("CurrentGameToUnlockName", "");
    MiniGamesData data;
    Fill(data, c.games);
    SetLevel(c.level);
    // The goal is chosen first because the percentages are measured towards it.
    data.SetGameToUnlock();
    data.UpdateCurrentGameUnlockPercent();
    const Progress p = ReadProgress();
    EXPECT_FLOAT_EQ(p.previous, c.expected.previous);
    EXPECT_FLOAT_EQ(p.current, c.expected.current);
    EXPECT_EQ(p.all, c.expected.all);
    EXPECT_EQ(p.name, c.expected.name);
    EXPECT_EQ(p.sprite, c.expected.sprite);
  }
  EXPECT_TRUE(log().Contains("-1 - CurrentLevel - 9"));
}

// The percentage is cut, not rounded up, so 0.999 stays at "99%" and "100%" means the goal is
// reached. The float 0.29f lies slightly below 0.29 and must still read "29%", which cutting the
// exact product would turn into 28. Values outside 0 to 1 are clamped, and NaN reads as zero.
TEST_F(SequenceTest, TheProgressReadsInWholePercent) {
  struct Case {
    float fraction;
    const char* text;
  };
  const Case cases[] = {{0.5f, "50%"}, {0.29f, "29%"}, {0.999f, "99%"}, {1.0f, "100%"},
                        {-0.5f, "0%"}, {3.0f, "100%"}, {std::nanf(""), "0%"}};
  for (const Case& c : cases) EXPECT_EQ(UnlockPercentText(c.fraction), c.text) << c.fraction;
}

// The asset as the loader reads it, from a folder of its own.
class MiniGamesAssetTest : public LoopTest {
 protected:
  // Builds a small asset folder with the scenes "start" and "match" and the template "one.json".
  // Names outside these are what the cases use as missing files. The loop fixture runs first
  // because loading the data also checks that the globals it names are declared.
  void SetUp() override {
    LoopTest::SetUp();
    _assets = std::make_unique<TempDir>();
    std::filesystem::create_directories(_assets->File("scenes"));
    std::filesystem::create_directories(_assets->File("data"));
    for (const char* scene : {"start", "match"}) std::ofstream(_assets->File("scenes/") + scene + ".json") << R"({"objects": []})";
    std::ofstream(_assets->File("one.json")) << R"({"name": "One"})";
    Application::SetAssetsPath(_assets->path());
  }
  // Writes the text as the asset and returns the load error, or an empty string on success. Assets
  // already loaded are dropped first, or the result of the previous case would be returned again.
  // Instance gives no reason when it fails, so the asset is loaded a second time to obtain the
  // message.
  std::string Load(const std::string& text) {
    Resources::UnloadAll();
    std::ofstream(_assets->File("data/minigames.json"), std::ios::trunc) << text;
    std::string error;
    const MiniGamesData* data = MiniGamesData::Instance();
    if (data == nullptr) {
      Resources::LoadAsset(MiniGamesData::kAssetPath, nullptr, &error);
      // A refusal without a message must not look like success, so it gets a text of its own.
      return error.empty() ? "not loaded, and no error" : error;
    }
    return "";
  }
  std::unique_ptr<TempDir> _assets;
};

TEST_F(MiniGamesAssetTest, DataThatCannotBePlayedIsRefusedAtLoad) {
  const std::string game = R"({"name": "Toss", "sceneName": "match", "unlockLevel": 0})";
  // Wraps the lists in an otherwise valid asset whose menu scene exists by default, so that a case
  // fails only for the part it changes.
  auto asset = [](const std::string& lists, const std::string& menu = "start") {
    return R"({"type": "MiniGamesData", "menuScene": ")" + menu + R"(", "dataMultipleList": )" + lists + "}";
  };
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // "" loads
  };
  // Two cases load, and the others each break one rule and name the message expected for it. The
  // asset with the misspelt global and the one without any list field are written out in full,
  // because the helper cannot produce them.
  const Case cases[] = {
      {"one game", asset(R"([{"version": "1", "dataList": [)" + game + "]}]"), ""},
      {"a template that is there", asset(R"([{"version": "1", "dataList": [{"sceneName": "match", "templateName": "one.json"}]}])"), ""},
      {"no lists", asset("[]"), "dataMultipleList: there is no game list"},
      {"no lists at all", R"({"type": "MiniGamesData", "menuScene": "start"})", "dataMultipleList: there is no game list"},
      {"a list without games", asset(R"([{"version": "1", "dataList": []}])"), "a game list needs at least one game"},
      {"two lists of one version", asset(R"([{"version": "1", "dataList": [)" + game + R"(]}, {"version": "1", "dataList": [)" + game + "]}]"),
       "a second list of version \"1\""},
      {"a negative unlock level", asset(R"([{"version": "1", "dataList": [{"sceneName": "match", "unlockLevel": -1}]}])"),
       "unlockLevel: a level is never negative"},
      {"a scene that is not there", asset(R"([{"version": "1", "dataList": [{"sceneName": "golf"}]}])"),
       "sceneName: no scene \"golf\""},
      {"a template that is not there", asset(R"([{"version": "1", "dataList": [{"sceneName": "match", "templateName": "gone.json"}]}])"),
       "templateName:"},
      {"no menu scene", asset(R"([{"version": "1", "dataList": [)" + game + "]}]", ""), "menuScene: the scene played when no game is left is not set"},
      {"a menu scene that is not there", asset(R"([{"version": "1", "dataList": [)" + game + "]}]", "lobby"), "menuScene: no scene \"lobby\""},
      {"a misspelt global", R"({"type": "MiniGamesData", "menuScene": "start", "allUnlocked": "AllGamesUnlokced",
          "dataMultipleList": [{"version": "1", "dataList": [)" + game + "]}]}",
       "allUnlocked: no global variable \"AllGamesUnlokced\" is declared"},
      {"not a list", asset(R"({"version": "1"})"), "dataMultipleList"},
      {"not JSON", "{\"type\": \"MiniGamesData\", ", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = Load(c.text);
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
    } else {
      // Only a part of the message is compared, so the loader may put the path and position around
      // it, but the path of the asset has to be there.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find("data/minigames.json"), std::string::npos) << "names the file: " << error;
    }
  }
}

// Switches from the temporary folder to the real assets and drops what was loaded before reading
// the data. The list comes back sorted by unlock level, so its first entry is the game a new
// player at level 0 meets, and that has to be the match.
TEST_F(MiniGamesAssetTest, TheShippedSequenceStartsWithTheMatchAndEndsAtTheStartScreen) {
  Application::SetAssetsPath(AssetsPath());
  Resources::UnloadAll();
  MiniGamesData* data = MiniGamesData::Instance();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->menuScene, "start");
  const std::vector<MiniGamesData::Data>& games = data->dataList();
  ASSERT_FALSE(games.empty());
  EXPECT_EQ(games[0].sceneName, "match");
  EXPECT_EQ(games[0].unlockLevel, 0);
  EXPECT_FALSE(log().Contains("no game list of version")) << "the shipped version has its list";
}

}  // namespace
}  // namespace cantoss::testing
