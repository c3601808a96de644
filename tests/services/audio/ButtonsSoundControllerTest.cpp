// Press feedback: which controls the controller wires (at the end of its first frame, the
// switched-off ones too, not later ones, not outside its object) and which presses tap.
#include <algorithm>

#include "AudioFixture.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/audio/ButtonsSoundController.h"

namespace cantoss {
namespace {

using haptics::HapticTypes;

// The scene has one canvas with the controller, three controls below it and one button outside it.
// A press is judged by the light-impact requests it adds to the haptics history, not by started
// sounds. No frame is stepped in SetUp, so a test that needs wired controls must step one itself.
class ButtonsSoundControllerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    LoadScene(R"({"objects": [
      {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "ButtonsSoundController"}],
       "children": [
        {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
        {"name": "Hidden", "active": false, "children": [
          {"name": "Deep", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
        {"name": "Switch", "components": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": false}]}]},
      {"name": "Elsewhere", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]})");
  }

  // Counts over the whole history, so a later check in the same test needs the count from before
  // its press. The local copy makes begin and end come from one container.
  static long Taps() {
    const auto history = haptics::Haptics::Current().history();
    return std::count_if(history.begin(), history.end(),
                         [](const haptics::HapticRequest& r) { return r.type == HapticTypes::LightImpact; });
  }
  // Searches at any depth below Screen, so it reaches Deep under Hidden but never Elsewhere. The
  // result is dereferenced unchecked, so the name must exist there and carry a Button.
  ui::Button& ButtonNamed(const char* name) {
    return *engine().Find("Screen")->transform().FindDeep(name)->gameObject().GetComponent<ui::Button>();
  }
  ui::Toggle& toggle() { return *engine().Find("Switch")->GetComponent<ui::Toggle>(); }
  ButtonsSoundController& controller() { return *ButtonsSoundController::Instance(); }
};

TEST_F(ButtonsSoundControllerTest, ControlsAreWiredAtTheEndOfTheFirstFrame) {
  ButtonNamed("Play").Press();
  EXPECT_EQ(Taps(), 0);
  // The clip name doubles as a sign of the wiring: empty after loading, "UI" after one frame.
  EXPECT_EQ(controller()._audioClipName, "");
  engine().StepFrames(1);
  EXPECT_EQ(controller()._audioClipName, "UI");
  ButtonNamed("Play").Press();
  EXPECT_EQ(Taps(), 1);
}

TEST_F(ButtonsSoundControllerTest, EveryButtonBelowTapsOncePerClick) {
  engine().StepFrames(1);
  struct Case {
    const char* button;
    long taps;
  };
  const Case cases[] = {{"Play", 1}, {"Deep", 1}};
  // Switched on only after the wiring frame, so a tap from Deep shows that it was wired while its
  // parent was off.
  engine().Find("Screen")->transform().Find("Hidden")->gameObject().SetActive(true);
  for (const Case& c : cases) {
    const long before = Taps();
    ButtonNamed(c.button).Press();
    EXPECT_EQ(Taps() - before, c.taps) << c.button;
  }
  const long before = Taps();
  engine().Find("Elsewhere")->GetComponent<ui::Button>()->Press();
  EXPECT_EQ(Taps(), before);
}

TEST_F(ButtonsSoundControllerTest, ATogglePressTapsOnlyWhenSwitchedOn) {
  engine().StepFrames(1);
  // The toggle loads with isOn false, so each step is a real change: on adds one tap, off none, on
  // one more.
  const struct {
    bool to;
    long taps;
  } steps[] = {{true, 1}, {false, 0}, {true, 1}};
  for (const auto& s : steps) {
    const long before = Taps();
    toggle().SetIsOn(s.to);
    EXPECT_EQ(Taps() - before, s.taps) << "switched " << (s.to ? "on" : "off");
  }
}

TEST_F(ButtonsSoundControllerTest, LaterControlsAndAnOffSwitchGiveNoTap) {
  engine().StepFrames(1);
  // Created after the frame that did the wiring, so it stays unwired although it sits below the
  // controller's object.
  GameObject& late = GameObject::Create("Late", &engine().Find("Screen")->transform());
  ui::Button& button = late.AddComponent<ui::Button>();
  button.Press();
  EXPECT_EQ(Taps(), 0);
  haptics::Haptics::Current().SetEnabled(false);
  ButtonNamed("Play").Press();
  EXPECT_EQ(Taps(), 0);
  haptics::Haptics::Current().SetEnabled(true);
  // A total of exactly one also shows that the press made while haptics were off was not kept and
  // delivered later.
  controller().PlayButtonSound();
  EXPECT_EQ(Taps(), 1);
}

}  // namespace
}  // namespace cantoss
