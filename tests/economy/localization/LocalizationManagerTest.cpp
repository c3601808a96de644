// The manager in a scene: the language decided and stored on the first start, changes that
// reach every label at once, ordinals and times in both languages.
#include <gtest/gtest.h>

#include <memory>

#include "economy/localization/LocalizationLanguageChangeUI.h"
#include "economy/localization/LocalizationManager.h"
#include "economy/localization/LocalizedElement.h"
#include "platform/engine/Resources.h"
#include "platform/render/TextMesh.h"
#include "platform/script/VariablesManager.h"
#include "platform/settings/Settings.h"
#include "platform/ui/TextLabel.h"
#include "services/events/EventManager.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

// Tells the localization code which language the desktop speaks, with lcid as the value a test
// changes. Ids 10 and 2058 share the code "es", so Mexican Spanish has a relative among the listed
// languages. German (7) is a known culture with no entry in the test table, and an id outside
// these four gives nullopt.
class MexicanDesktop final : public CultureSource {
 public:
  int32_t lcid = 2058;
  int32_t CurrentUICultureLcid() const override { return lcid; }
  std::optional<LocalizationCulture> CultureFromLcid(int32_t id) const override {
    if (id == 9) return LocalizationCulture{9, "en", "en"};
    if (id == 10 || id == 2058) return LocalizationCulture{id, "es", "es"};
    if (id == 7) return LocalizationCulture{7, "de", "de"};
    return std::nullopt;
  }
};

class LocalizationManagerTest : public testing::StoredSettingsTest {
 protected:
  // The culture source and the table have to be in place before a scene loads, because the manager
  // picks its language from both as it starts. The asset path must match the "_localizationData"
  // written in the scenes below.
  void SetUp() override {
    StoredSettingsTest::SetUp();
    Cultures::SetSource(&desktop);
    auto data = std::make_unique<LocalizationData>();
    data->languages = {{9, "English"}, {10, "Español"}};
    // The "lines" texts hold a backslash followed by the letter n, not a line break; turning the
    // pair into a real break is left to the label, as the check on World shows.
    const std::vector<std::tuple<std::string, std::string, std::string>> rows{
        {"menu.play", "PLAY", "¡JUGAR!"}, {"hud.level", "LEVEL {0}", "NIVEL {0}"}, {"lines", "one\\ntwo", "uno\\ndos"}};
    for (const auto& [tag, en, es] : rows) {
      LocalizedTexts t;
      t.texts = {{9, en}, {10, es}};
      data->localizationDictionary.Add(tag, t);
    }
    Resources::AddAsset("data/test_localization.json", std::move(data));
  }
  // The source points at a member of this fixture, so it is cleared before that member is
  // destroyed.
  void TearDown() override {
    Cultures::SetSource(nullptr);
    StoredSettingsTest::TearDown();
  }

  // A scene with the manager, a bus, and labels.
  LocalizationManager& Load(const std::string& moreObjects = "") {
    // moreObjects is spliced into the "objects" array right after the last object, so a caller's
    // text has to begin with a comma. A frame is stepped before the manager is handed out. A test
    // that loads twice must take the manager from the newer call.
    LoadScene(R"j({"objects": [
      {"name": "Bus", "components": [{"type": "EventManager"}]},
      {"name": "Localization", "components": [{"type": "LocalizationManager", "_localizationData": "data/test_localization.json"}]},
      {"id": "play", "name": "Play", "components": [{"type": "RectTransform"}, {"type": "TextLabel", "text": "x"},
                                                   {"type": "LocalizedElement", "key": "menu.play"}]},
      {"id": "world", "name": "World", "components": [{"type": "TextMesh", "text": "x"}, {"type": "LocalizedElement", "key": {"tagId": "lines"}}]},
      {"id": "level", "name": "Level", "components": [{"type": "RectTransform"}, {"type": "TextLabel"},
        {"type": "LocalizedElementFormat", "key": "hud.level", "_targetVariableValue": "shownLevel"}]})j" +
              moreObjects + "]}");
    engine().StepFrames(1);
    return *LocalizationManager::Instance();
  }
  // Nothing is checked on the way, so the object must exist and carry a TextLabel. World has a
  // TextMesh instead and is read directly.
  std::string Label(const char* name) { return engine().Find(name)->GetComponent<ui::TextLabel>()->text; }

  MexicanDesktop desktop;
};

// The desktop reports 2058, yet 10 is stored: the id of the listed language, not the regional one.
// The event is wired to a component that logs each call, and counting its log lines gives the
// number of times the event was raised while the scene was loading.
TEST_F(LocalizationManagerTest, TheFirstStartDecidesStoresAndAnnouncesTheLanguageTwice) {
  // Only listeners bound in the scene are there when the manager is created.
  LoadScene(R"j({"objects": [{"name": "L", "components": [{"type": "LocalizationManager",
      "_localizationData": "data/test_localization.json",
      "languageChangedEvent": [{"target": {"ref": "rec", "component": "SetLocalizationLanguage"}, "method": "SetLanguage"}]}]},
      {"id": "rec", "name": "Recorder", "components": [{"type": "SetLocalizationLanguage"}]}]})j");
  EXPECT_EQ(settings::Settings::GetInt("UserLanguage"), 10);
  int fired = 0;
  for (const auto& line : log().Lines()) fired += line.text == "Trying to set language 10";
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(log().Contains("Setting language to Spanish"));
}

// German is not in the table, so 9, the first entry, is both played and stored. The setting is
// then changed to 10 while the desktop asks for 9; the second load plays 10, which shows that a
// stored language wins over the desktop.
TEST_F(LocalizationManagerTest, AnUnlistedDesktopLanguageGetsTheFirstListedAndALaterStartKeepsTheStoredOne) {
  desktop.lcid = 7;
  EXPECT_EQ(Load().LocalizationLanguage(), 9);
  EXPECT_EQ(settings::Settings::GetInt("UserLanguage"), 9);
  settings::Settings::SetInt("UserLanguage", 10);
  desktop.lcid = 9;
  EXPECT_EQ(Load().LocalizationLanguage(), 10);
  EXPECT_EQ(Label("Play"), "¡JUGAR!");
}

// 2058 resolves to "es" and so to 10. 7 resolves to "de", which no listed language shares, and 0
// has no culture at all; both end at the first listed language, 9.
TEST_F(LocalizationManagerTest, AStoredLanguageTheTableDoesNotListPlaysAsTheClosestListedOne) {
  const struct {
    int32_t stored;
    int32_t plays;
  } cases[] = {{2058, 10}, {7, 9}, {0, 9}};
  for (const auto& c : cases) {
    settings::Settings::SetInt("UserLanguage", c.stored);
    EXPECT_EQ(Load().LocalizationLanguage(), c.plays) << c.stored;
    EXPECT_EQ(settings::Settings::GetInt("UserLanguage"), c.stored) << "the setting is left as it was";
  }
  settings::Settings::SetString("UserLanguage", "es");
  EXPECT_EQ(Load().LocalizationLanguage(), 9) << "not a number: the first listed language";
  EXPECT_EQ(Label("Play"), "PLAY");
}

// The global is declared and set before the scene loads, so the Level label has a value for its
// {0}: 3 gives "NIVEL 3", and "LEVEL 3" after the change.
TEST_F(LocalizationManagerTest, AChangeOfLanguageRewritesEveryLabelAtOnceAndRaisesTheBusEvent) {
  script::VariablesManager::DeclareGlobal(script::VariableDeclaration{"shownLevel", script::VariableType::Int, int32_t{0}, false});
  script::VariablesManager::SetGlobal("shownLevel", int32_t{3});
  LocalizationManager& manager = Load();
  EXPECT_EQ(Label("Play"), "¡JUGAR!");
  EXPECT_EQ(Label("Level"), "NIVEL 3");
  EXPECT_EQ(engine().Find("World")->GetComponent<render::TextMesh>()->text, "uno\ndos");

  struct Listener : Component {
    int raised = 0;
    void Heard(BaseEvent& e) { raised += e.identifier == "OnLocalizationChangedEvent"; }
  };
  auto* listener = &engine().Find("Bus")->AddComponent<Listener>();
  EventManager::Instance()->RegisterForEvent("OnLocalizationChangedEvent", listener, &Listener::Heard);
  std::vector<int32_t> heard;
  manager.languageChangedEvent.AddListener([&](int32_t l) { heard.push_back(l); });

  manager.LocalizationLanguage(10);
  EXPECT_TRUE(heard.empty()) << "setting the language it has does nothing";
  EXPECT_EQ(listener->raised, 0);

  // No frame is stepped between this call and the checks, so storing the setting, raising both
  // events and rewriting the labels must all happen inside the setter.
  manager.LocalizationLanguage(9);
  EXPECT_EQ(heard, std::vector<int32_t>{9});
  EXPECT_EQ(listener->raised, 1);
  EXPECT_EQ(settings::Settings::GetInt("UserLanguage"), 9);
  EXPECT_EQ(Label("Play"), "PLAY");
  EXPECT_EQ(Label("Level"), "LEVEL 3");
  EXPECT_EQ(engine().Find("World")->GetComponent<render::TextMesh>()->text, "one\ntwo");
  EXPECT_EQ(script::LocalizedString("menu.play").Get(), "PLAY") << "the engine's localized strings follow";
}

// While inactive the label keeps its old Spanish text, even though the manager already plays 9.
// Activating it is enough to refresh it, without a frame in between.
TEST_F(LocalizationManagerTest, ADisabledLabelCatchesUpWhenEnabledAgain) {
  LocalizationManager& manager = Load();
  GameObject* play = engine().Find("Play");
  play->SetActive(false);
  manager.LocalizationLanguage(9);
  EXPECT_EQ(play->GetComponent<ui::TextLabel>()->text, "¡JUGAR!");
  play->SetActive(true);
  EXPECT_EQ(play->GetComponent<ui::TextLabel>()->text, "PLAY");
}

// The table lists English at index 0 and Spanish at index 1. The scene starts in Spanish, so the
// first press wraps round to English and the second returns to Spanish.
TEST_F(LocalizationManagerTest, TheLanguageButtonCyclesAndAnIndexOutsideTheListIsIgnored) {
  LocalizationManager& manager = Load(R"j(,
      {"id": "button", "name": "Button", "components": [{"type": "RectTransform"}, {"type": "LocalizationLanguageChangeUI"}],
       "children": [{"name": "Name", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]})j");
  auto* button = engine().Find("Button")->GetComponent<LocalizationLanguageChangeUI>();
  EXPECT_EQ(Label("Name"), "Español");
  button->SetNextLanguage();
  EXPECT_EQ(Label("Name"), "English");
  EXPECT_EQ(Label("Play"), "PLAY");
  button->SetNextLanguage();
  EXPECT_EQ(Label("Name"), "Español");
  EXPECT_EQ(manager.LocalizationLanguage(), 10);

  // SetLanguage takes an index into the list, while LocalizationLanguage takes a language id. With
  // two languages only 0 and 1 are valid; -1, 2 and 100 must leave 10 playing, and index 0 then
  // selects id 9.
  for (int32_t index : {-1, 2, 100}) manager.SetLanguage(index);
  EXPECT_EQ(manager.LocalizationLanguage(), 10);
  EXPECT_TRUE(log().Contains("index 2 is outside the 2 listed languages"));
  manager.SetLanguage(0);
  EXPECT_EQ(manager.LocalizationLanguage(), 9);
}

// English goes by the last digit except for 11 to 13, so 21 gives "st" but 111 gives "th". Spanish
// gives "er" to numbers ending in 1 or 3, again except 11 and 13, and "o" to the others. Zero and
// negative numbers have no ordinal and come back as plain digits.
TEST_F(LocalizationManagerTest, OrdinalsFollowTheLanguage) {
  LocalizationManager& manager = Load();
  const struct {
    int32_t n;
    const char* en;
    const char* es;
  } cases[] = {{1, "st", "er"},    {2, "nd", "o"},   {3, "rd", "er"},   {4, "th", "o"},    {11, "th", "o"},
               {12, "th", "o"},    {13, "th", "o"},  {21, "st", "er"},  {22, "nd", "o"},   {23, "rd", "er"},
               {101, "st", "er"},  {111, "th", "o"}, {0, "0", "0"},     {-3, "-3", "-3"}};
  // The desktop culture makes the scene start in Spanish, so that column is checked before the
  // switch to English.
  for (const auto& c : cases) EXPECT_EQ(manager.GetLocalizedOrdinalSufix(c.n), c.es) << c.n;
  manager.LocalizationLanguage(9);
  for (const auto& c : cases) EXPECT_EQ(manager.GetLocalizedOrdinalSufix(c.n), c.en) << c.n;
}

// Rounding comes before the split into minutes and seconds: 59.996 becomes 60.00 and then
// "01:00.00", where splitting first would show sixty seconds. Minutes do not roll over into hours,
// so 6000 seconds read "100:00.00", and a negative time puts its sign in front of the minutes.
TEST(LocalizationTime, RoundsOnceToHundredthsThenSplits) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{83.456f, "01:23.46"}, {59.996f, "01:00.00"}, {0.0f, "00:00.00"}, {0.004f, "00:00.00"},
               {599.999f, "10:00.00"}, {6000.0f, "100:00.00"}, {-1.5f, "-00:01.50"}};
  for (const auto& c : cases) EXPECT_EQ(LocalizationManager::GetFormatedTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace cantoss
