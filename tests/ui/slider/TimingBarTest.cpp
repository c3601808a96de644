// The timing bar: its zones' entries, a tap stopping it on a zone (and only once), the
// section images drawn per zone, the shown text, and the bars that cannot work.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Registration.h"
#include "platform/render/Screen.h"
#include "platform/script/LocalizedString.h"
#include "platform/touch/SyntheticFinger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"
#include "ui/slider/BarTweenHelper.h"
#include "ui/slider/SliderImagesManager.h"

namespace cantoss::testing {
namespace {

using ::testing::HasSubstr;

// Counts the wiring calls of the zones' onInteract and of the bar's onClick.
class PayoutRecorder : public Component {
 public:
  std::vector<std::string> calls;
  void Paid(const std::string& what) { calls.push_back(what); }
  void Clicked() { calls.push_back("click"); }
};

CANTOSS_TYPE(PayoutRecorder) {
  t.Base<Component>();
  t.Method("Paid", &PayoutRecorder::Paid);
  t.Method("Clicked", &PayoutRecorder::Clicked);
}

class FixedTexts : public script::LocalizedTextSource {
 public:
  std::map<std::string, std::string> texts;
  std::optional<std::string> LookupTag(std::string_view tag) const override {
    auto it = texts.find(std::string(tag));
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
};

// The game's timing bar template on a canvas, its zones paying into a recorder (`fields`
// adds to the bar's overrides).
std::string BarScene(const std::string& fields = "") {
  return R"({"objects": [
    {"id": "rec", "name": "Recorder", "components": [{"type": "PayoutRecorder"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Bar", "template": "templates/ui/timing_bar.json", "overrides": {"BarTweenHelper": {
        "tweenTime": 1, "easeType": "Linear",
        "onClick": [{"target": "@rec/PayoutRecorder", "method": "Clicked"}],
        "zones": [
          {"textToDisplay": "1", "min": 0, "max": 0.25, "onInteract": [{"target": "@rec/PayoutRecorder", "method": "Paid", "arg": "low"}]},
          {"textToDisplay": "2", "min": 0.25, "max": 0.5, "onInteract": [{"target": "@rec/PayoutRecorder", "method": "Paid", "arg": "mid"}]},
          {"textToDisplay": "5", "min": 0.5, "max": 1, "iconSprite": "star",
           "onInteract": [{"target": "@rec/PayoutRecorder", "method": "Paid", "arg": "high"}]}])" +
         fields + R"(}}}]}]})";
}

class TimingBarTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    render::Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    script::LocalizedString::SetSource(nullptr);
    EngineTest::TearDown();
    render::Screen::Reset();
  }
  BarTweenHelper& Bar() { return *engine().Find("Bar")->GetComponent<BarTweenHelper>(); }
  ui::Slider& Slider() { return *engine().Find("Bar")->GetComponent<ui::Slider>(); }
  std::vector<std::string>& Calls() { return engine().Find("Recorder")->GetComponent<PayoutRecorder>()->calls; }
  std::string ShownText() { return engine().Find("Value")->GetComponent<ui::TextLabel>()->text; }
  // A tap of the mouse anywhere; the frames until it has gone down and up.
  void Tap() {
    touch::SyntheticFinger finger;
    finger.Tap({540, 300});
    engine().StepUntil([&] { return finger.done(); }, 10);
  }
  // Runs until the slider stands within [low, high).
  void StepUntilValue(float low, float high) {
    engine().StepUntil([&] { return Slider().value() >= low && Slider().value() < high; }, 200);
  }
};

TEST(SliderZone, EnterCallbacksRunOncePerEntry) {
  SliderZone zone;
  zone.min = 0.25f;
  zone.max = 0.5f;
  int entries = 0;
  zone.enterEvent.AddListener([&](SliderZone&) { ++entries; });
  struct Step {
    float value;
    bool within;
    int entries;
  };
  const Step steps[] = {
      {0.1f, false, 0}, {0.25f, true, 1}, {0.3f, true, 1}, {0.49f, true, 1}, {0.5f, false, 1},
      {0.45f, true, 2}, {0.45f, true, 2}, {0.2f, false, 2}, {0.3f, true, 3},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(zone.IsWithin(s.value), s.within) << s.value;
    EXPECT_EQ(entries, s.entries) << s.value;
  }
}

TEST_F(TimingBarTest, ASweepEntersEachZoneOncePerPassAndTheFarEndIsNoExit) {
  LoadScene(BarScene());
  std::vector<int> entries(3, 0);
  for (int i = 0; i < 3; ++i) Bar().zones[i].enterEvent.AddListener([&entries, i](SliderZone&) { ++entries[i]; });
  engine().StepFrames(1);
  ASSERT_TRUE(Bar().IsSweeping());
  // Out and back: 0 -> 1 -> 0 in two seconds. The first zone is entered at the start and
  // on the way back, the middle one on each pass, the last one once: the bounce at 1
  // stays in it.
  StepSeconds(1.0f);
  StepUntilValue(0.0f, 0.2f);
  EXPECT_EQ(entries, (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(Bar().activeZone(), &Bar().zones[0]);

  // Standing exactly on the far end is still the last zone: no way out and back in.
  Bar().PauseTween();
  for (float value : {0.9f, 1.0f, 0.95f}) {
    Slider().SetValueWithoutNotify(value);
    Bar().ZoneCheckup();
  }
  EXPECT_EQ(entries[2], 2) << "entered once more at 0.9, not again after 1";
  EXPECT_EQ(Bar().activeZone(), &Bar().zones[2]);
}

TEST_F(TimingBarTest, ATapStopsTheBarOnItsZoneAndPaysOnce) {
  LoadScene(BarScene());
  engine().StepFrames(1);
  StepUntilValue(0.6f, 0.9f);
  Tap();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"high", "click"}));
  EXPECT_FALSE(Bar().IsSweeping());
  const float stoppedAt = Slider().value();
  EXPECT_EQ(ShownText(), "5");

  // Stopped: more taps do nothing, and the slider stays.
  Tap();
  Tap();
  StepSeconds(0.5f);
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Slider().value(), stoppedAt);

  // Started again, from the bar's start, it takes a tap again.
  Bar().StartTween();
  EXPECT_EQ(Slider().value(), 0.0f);
  StepUntilValue(0.05f, 0.2f);
  Tap();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"high", "click", "low", "click"}));
}

TEST_F(TimingBarTest, SectionsAreSizedAndDressedAfterTheirZones) {
  LoadScene(BarScene());
  engine().StepFrames(1);
  auto* manager = engine().Find("Sections")->GetComponent<SliderImagesManager>();
  ASSERT_EQ(manager->sliderControllers.size(), 3u);
  const float barWidth = ui::RectTransform::Of(*engine().Find("Sections"))->rect().width;
  ASSERT_EQ(barWidth, 900.0f);
  const float expectedWidths[] = {225, 225, 450};
  for (int i = 0; i < 3; ++i) {
    SliderImageItemController& section = *manager->sliderControllers[i];
    EXPECT_EQ(section.sectionImageBackground->rectTransform().rect().width, expectedWidths[i]) << i;
    EXPECT_EQ(section.displayText->text, Bar().zones[i].textToDisplay) << i;
  }
  EXPECT_EQ(manager->sliderControllers[0]->imageIcon->color, Color::clear()) << "no icon sprite: no icon";
  EXPECT_EQ(manager->sliderControllers[2]->imageIcon->color, Color::white());
  EXPECT_NE(manager->sliderControllers[2]->imageIcon->sprite.value().get(), nullptr);

  // A second build leaves the first sections and tracks the new ones; disabling removes
  // only what it tracks.
  std::vector<Ref<SliderImageItemController>> first = manager->sliderControllers;
  manager->InitializeArray(Bar().zones);
  manager->SetEnabled(false);
  engine().StepFrames(1);
  for (const auto& section : first) EXPECT_TRUE(section.alive());
  EXPECT_TRUE(manager->sliderControllers.empty());
  EXPECT_EQ(engine().Find("Sections")->transform().childCount(), 3);
}

TEST_F(TimingBarTest, TheZoneTextGoesThroughTheLocalizedFormat) {
  FixedTexts texts;
  texts.texts = {{"bar.good", "x{0}!"}, {"bar.stray", "x{0"}, {"bar.two", "{0} of {1}"}, {"bar.braces", "{{x{0}}}"}};
  script::LocalizedString::SetSource(&texts);
  struct Case {
    const char* tag;
    std::string shown;
    bool logged;
  };
  const Case cases[] = {
      {"bar.good", "x1!", false},
      {"bar.braces", "{x1}", false},
      {"bar.stray", "x{0", true},
      {"bar.two", "{0} of {1}", true},
  };
  for (const Case& c : cases) {
    LoadScene(BarScene(std::string(R"(, "localizationTagId": ")") + c.tag + "\""));
    engine().StepFrames(2);
    EXPECT_EQ(ShownText(), c.shown) << c.tag;
    EXPECT_EQ(log().Contains("is not a format of one argument, shown as it is"), c.logged) << c.tag;
    log().Clear();
  }
}

TEST_F(TimingBarTest, BarsThatCannotWorkAreRefusedOrSaySo) {
  struct Case {
    std::string fields;
    std::string error;
  };
  const Case cases[] = {
      {R"(, "zones": [])", "BarTweenHelper: zones: a timing bar needs at least one zone"},
      {R"(, "zones": [{"min": 0, "max": 0.5}, {"min": 0.5, "max": 0.5}])",
       "BarTweenHelper: zones: [1]: max must be more than min, got min 0.5 and max 0.5"},
      {R"(, "tweenTime": 0)", "BarTweenHelper: tweenTime: must be more than 0, got 0"},
  };
  for (const Case& c : cases) EXPECT_THAT(engine().LoadSceneFromJson(BarScene(c.fields), "bar"), HasSubstr(c.error)) << c.fields;

  LoadScene(R"({"objects": [{"name": "Lonely", "components": [{"type": "RectTransform"},
    {"type": "BarTweenHelper", "zones": [{"min": 0, "max": 1}]}]}]})");
  engine().StepFrames(2);
  EXPECT_TRUE(log().Contains("No Slider"));
  EXPECT_FALSE(engine().Find("Lonely")->GetComponent<BarTweenHelper>()->IsSweeping());
}

}  // namespace
}  // namespace cantoss::testing
