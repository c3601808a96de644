// Pointer routing: presses, clicks, drags and the widgets that take them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/Registration.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace cantoss {

// Records what scene wiring and drags do to it.
class PointerRecorder : public Component,
                        public ui::IBeginDragHandler,
                        public ui::IDragHandler,
                        public ui::IEndDragHandler {
 public:
  // The list is a function-local static shared by every recorder and by the button listeners that
  // MakeButton adds, so scene callbacks, drags and clicks end up in one log in the order they
  // happened. It outlives a single test and has to be cleared between tests.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
  }
  void Record(std::string what) { calls().push_back(std::move(what)); }
  void OnBeginDrag(ui::PointerEventData&) override { Record("begin drag"); }
  // The drag position is cut to a whole x so that the log entry is plain text such as "drag 340";
  // y is not recorded.
  void OnDrag(ui::PointerEventData& e) override { Record("drag " + std::to_string(static_cast<int>(e.position.x))); }
  void OnEndDrag(ui::PointerEventData&) override { Record("end drag"); }
};

// Registration is what lets scene data refer to this class by text: the JSON in the first test
// names both the type "PointerRecorder" and the method "Record".
CANTOSS_TYPE(PointerRecorder) {
  t.Base<Component>();
  t.Method("Record", &PointerRecorder::Record);
}

namespace testing {
namespace {

using ui::PointerInput::PointerDown;
using ui::PointerInput::PointerMove;
using ui::PointerInput::PointerUp;

// Fixture whose tests feed pointer events in and then compare the shared call log with the exact
// sequence expected.
class PointerTest : public UiTest {
 protected:
  // The base fixture is set up first; the log is then emptied because entries from an earlier test
  // would still be in the static list.
  void SetUp() override {
    UiTest::SetUp();
    PointerRecorder::calls().clear();
  }
  // Builds an Image with a Button on the same object. Both anchors are the parent's bottom-left
  // corner and the pivot is the centre, so under a full-screen parent at scale 1 the position is
  // the button's centre in screen pixels. At {300, 300} the default size covers x 200 to 400 and y
  // 250 to 350.
  ui::Button& MakeButton(Transform& parent, const std::string& name, Vector2 position, Vector2 size = {200, 100}) {
    auto& image = MakeUi<ui::Image>(parent, name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, position, size});
    auto& b = image.gameObject().AddComponent<ui::Button>();
    // The name is captured by value because the parameter is a reference, often to a temporary,
    // and the listener runs long after this call has returned.
    b.onClick.AddListener([this, name] { PointerRecorder::calls().push_back("click " + name); });
    return b;
  }
  std::vector<std::string>& calls() { return PointerRecorder::calls(); }
};

// The button's listener points at "@recorder", an object that comes later in the same data, so the
// reference has to resolve even though its target is declared after it.
TEST_F(PointerTest, SceneBoundListenersRunBeforeThoseAddedInCode) {
  LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"id": "button", "name": "Button", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "@recorder/PointerRecorder", "method": "Record", "arg": "scene"}]}]},
        {"id": "recorder", "name": "Recorder", "components": [{"type": "PointerRecorder"}]}]}]})");
  auto* button = engine().Find("Button")->GetComponent<ui::Button>();
  button->onClick.AddListener([this] { calls().push_back("code"); });
  // This is the centre of the 1080 by 1920 screen, where the 200 by 100 button sits without any
  // anchors given in the data.
  ui::PointerInput::Tap({540, 960});
  EXPECT_EQ(calls(), (std::vector<std::string>{"scene", "code"}));
  // Only the listeners added in code go.
  button->onClick.RemoveAllListeners();
  ui::PointerInput::Tap({540, 960});
  EXPECT_EQ(calls(), (std::vector<std::string>{"scene", "code", "scene"}));
}

// One press and lift with the state of the button and of the group above it, and whether a click
// must come out.
struct ClickCase {
  const char* name;
  Vector2 down, up;
  bool interactable, groupInteractable;
  bool clicked;
};

// The button, its label and the group are built once and reused, so each round clears the log and
// sets both interactable flags again.
TEST_F(PointerTest, AClickNeedsPressAndLiftOnTheSameInteractableButton) {
  // The button spans x 200 to 400 and y 250 to 350: alsoOn is inside it and off is outside. The
  // label point equals on, because the label lies across the button's centre.
  const Vector2 on{300, 300}, alsoOn{380, 330}, off{800, 300}, label{300, 300};
  const ClickCase cases[] = {
      {"press and lift on it", on, alsoOn, true, true, true},
      {"lifted elsewhere", on, off, true, true, false},
      {"pressed elsewhere", off, on, true, true, false},
      {"not interactable", on, on, false, true, false},
      {"a group above stops interaction", on, on, true, false, false},
      {"pressed on its label", label, label, true, true, true},
  };
  ui::Canvas& canvas = MakeCanvas();
  // The group is stretched over the whole canvas, so the button's position inside it still reads
  // as screen pixels.
  auto& group = MakeRect(canvas.transform(), "group", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}).gameObject().AddComponent<ui::CanvasGroup>();
  ui::Button& button = MakeButton(group.transform(), "ok", {300, 300});
  // The label is an Image in front of the button with no click handler of its own, covering x 260
  // to 340 and y 280 to 320. A press there has to find its way up to the button.
  MakeUi<ui::Image>(button.transform(), "label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {80, 40}});
  for (const auto& c : cases) {
    calls().clear();
    button.interactable = c.interactable;
    group.interactable = c.groupInteractable;
    PointerDown(0, c.down);
    PointerUp(0, c.up);
    EXPECT_EQ(calls().size(), c.clicked ? 1u : 0u) << c.name;
    // Whatever it does, the button stops the ray.
    EXPECT_TRUE(ui::PointerInput::IsPointerOverUi(on)) << c.name;
  }
}

TEST_F(PointerTest, PressedAndDisabledButtonsAreTinted) {
  ui::Canvas& canvas = MakeCanvas();
  ui::Button& button = MakeButton(canvas.transform(), "ok", {300, 300});
  auto* image = button.gameObject().GetComponent<ui::Image>();
  PointerDown(0, {300, 300});
  EXPECT_EQ(image->tint(), button.colors.pressedColor);
  EXPECT_TRUE(ui::PointerInput::IsPointerCaptured(0));
  PointerUp(0, {300, 300});
  EXPECT_EQ(image->tint(), button.colors.normalColor);
  EXPECT_FALSE(ui::PointerInput::IsPointerCaptured(0));
  button.interactable = false;
  // A frame is drawn before the disabled tint is read, whereas the press and lift above are
  // expected to show their tints at once.
  DrawFrame();
  EXPECT_EQ(image->tint(), button.colors.disabledColor);
  // The tint never changes the graphic's own colour.
  EXPECT_EQ(image->color, Color::white());
}

// The press lands on the button, but the drag handlers sit on its parent, so the two gestures go
// to different objects. Starting the drag takes the press away from the button.
TEST_F(PointerTest, DraggingAListCancelsTheClickOfTheButtonInIt) {
  ui::Canvas& canvas = MakeCanvas();
  auto& list = MakeUi<ui::Image>(canvas.transform(), "list", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
  list.gameObject().AddComponent<PointerRecorder>();
  ui::Button& button = MakeButton(list.transform(), "item", {300, 300});
  auto* image = button.gameObject().GetComponent<ui::Image>();
  PointerDown(0, {300, 300});
  PointerMove(0, {305, 300});  // under the threshold
  // This move is 40 pixels from the press and crosses the threshold. It gives both "begin drag"
  // and "drag 340"; the earlier 5-pixel move leaves no entry.
  PointerMove(0, {340, 300});
  EXPECT_EQ(image->tint(), button.colors.normalColor);  // released when the drag began
  PointerMove(0, {360, 300});
  // The finger is lifted back on the button, where it would count as a click had no drag begun.
  PointerUp(0, {300, 300});
  EXPECT_EQ(calls(), (std::vector<std::string>{"begin drag", "drag 340", "drag 360", "end drag"}));

  // A short wobble under the threshold is still a click.
  calls().clear();
  PointerDown(0, {300, 300});
  // The distance from the press is the root of 6² + 4², about 7.2 pixels, which must still be
  // under the drag threshold.
  PointerMove(0, {306, 304});
  PointerUp(0, {306, 304});
  EXPECT_EQ(calls(), (std::vector<std::string>{"click item"}));
}

TEST_F(PointerTest, FingersAreRoutedOnTheirOwn) {
  ui::Canvas& canvas = MakeCanvas();
  MakeButton(canvas.transform(), "left", {200, 300});
  MakeButton(canvas.transform(), "right", {800, 300});
  PointerDown(1, {200, 300});
  PointerDown(2, {800, 300});
  // The fingers lift in the opposite order to their presses, so the log shows that a click belongs
  // to its own pointer and comes at the lift.
  PointerUp(2, {800, 300});
  PointerUp(1, {200, 300});
  EXPECT_EQ(calls(), (std::vector<std::string>{"click right", "click left"}));
  // A finger on the world is not captured by the UI.
  PointerDown(3, {540, 1500});
  EXPECT_FALSE(ui::PointerInput::IsPointerCaptured(3));
  ui::PointerInput::PointerCancel(3);
}

TEST_F(PointerTest, AButtonMayDisappearInItsOwnClick) {
  ui::Canvas& canvas = MakeCanvas();
  ui::Button& button = MakeButton(canvas.transform(), "close", {300, 300});
  // This listener runs after the logging one from MakeButton. It removes the button while its
  // click is still being dispatched, so the dispatch must survive the loss of its own target.
  button.onClick.AddListener([&button] {
    button.gameObject().SetActive(false);
    Destroy(&button.gameObject());
  });
  ui::PointerInput::Tap({300, 300});
  engine().Step();
  // The tap hits the same spot after a frame has passed. A second "close" entry would mean the
  // removed button was still being hit.
  ui::PointerInput::Tap({300, 300});
  EXPECT_EQ(calls(), (std::vector<std::string>{"click close"}));
}

TEST_F(PointerTest, ToggleFlipsOnClick) {
  ui::Canvas& canvas = MakeCanvas();
  auto& toggle = MakeUi<ui::Image>(canvas.transform(), "toggle", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {100, 100}})
                     .gameObject()
                     .AddComponent<ui::Toggle>();
  auto& mark = MakeUi<ui::Image>(toggle.transform(), "mark");
  // The mark lies inside the toggle and must not take the ray, so the tap reaches the toggle's own
  // image.
  mark.raycastTarget = false;
  toggle.graphic = Ref<ui::Graphic>(&mark);
  std::vector<bool> seen;
  toggle.onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
  // The toggle starts switched on without an entry in seen, which is why the first tap reports
  // false and the second true.
  toggle.SetIsOnWithoutNotify(true);
  ui::PointerInput::Tap({300, 300});
  ui::PointerInput::Tap({300, 300});
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // Setting the state in code does notify, giving the third entry. The mark is hidden through a
  // tint alpha of 0 while its object stays active.
  toggle.SetIsOn(false);
  EXPECT_EQ(mark.tint().a, 0.0f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PointerTest, SliderFollowsTheFingerAlongItsTrack) {
  ui::Canvas& canvas = MakeCanvas();
  // With the pivot at the left middle the track runs from x 100 to 900, so a finger at x gives (x
  // - 100) / 800: 300 gives 0.25 and 700 gives 0.75.
  auto& track = MakeUi<ui::Image>(canvas.transform(), "track", {{0, 0}, {0, 0}, {0, 0.5f}, {100, 500}, {800, 60}});
  auto& slider = track.gameObject().AddComponent<ui::Slider>();
  // The area is stretched over the track, so the fill and the handle are measured against the same
  // 800 pixels as the finger.
  ui::RectTransform& fillArea = MakeRect(track.transform(), "fill area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
  auto& fill = MakeUi<ui::Image>(fillArea.transform(), "fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {}});
  auto& handle = MakeUi<ui::Image>(fillArea.transform(), "handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {40, 0}});
  slider.fillRect = Ref<ui::RectTransform>(&fill.rectTransform());
  slider.handleRect = Ref<ui::RectTransform>(&handle.rectTransform());
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });

  PointerDown(0, {300, 500});
  EXPECT_NEAR(slider.value(), 0.25f, 1e-5f);
  PointerMove(0, {700, 510});
  EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
  PointerMove(0, {2000, 510});  // clamped at the end
  PointerUp(0, {2000, 510});
  EXPECT_EQ(slider.value(), 1.0f);
  // The press and the two moves each changed the value; the lift at the same point adds no fourth
  // entry.
  ASSERT_EQ(seen.size(), 3u);
  ui().LayOut();
  EXPECT_NEAR(fill.rectTransform().rect().width, 800, 1e-3f);

  slider.maxValue = 10;
  slider.wholeNumbers = true;
  // 3.4 is rounded to 3, which is 3/10 of the range, so the fill must be 0.3 * 800 = 240 wide with
  // the handle centred on its end.
  slider.SetValue(3.4f);
  EXPECT_EQ(slider.value(), 3.0f);
  ui().LayOut();
  EXPECT_NEAR(fill.rectTransform().rect().width, 240, 1e-3f);
  EXPECT_NEAR(handle.transform().position().x, 100 + 240, 1e-3f);
}

}  // namespace
}  // namespace testing
}  // namespace cantoss
