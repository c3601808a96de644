// The convenience operations over labels, graphics and buttons.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiExtensions.h"

namespace cantoss::testing {
namespace {

// Runs the UI helper functions on small canvases and checks what they leave behind: text, colour,
// active state, listeners and anchored position. Several helpers also decide whether an object is
// shown, so activeSelf is checked as often as the value that was set. Null pointers and references
// to destroyed objects are passed on purpose and must be ignored. Button tests send a real tap
// through PointerInput, so their listeners run by the same path as in play.
class UiExtensionsTest : public UiTest {
 protected:
  ui::Button& MakeButton(Transform& parent, const std::string& name, ui::TextLabel** labelOut = nullptr) {
    auto& image = MakeUi<ui::Image>(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
    auto& label = MakeUi<ui::TextLabel>(image.transform(), "Text");
    // Red differs from the colours the tests set later, so a label that was left untouched would
    // be noticed.
    label.color = Color::red();
    // The label lies over the middle of the button, where the tests tap, so it must let the
    // pointer through to the image below.
    label.raycastTarget = false;
    if (labelOut != nullptr) *labelOut = &label;
    return image.gameObject().AddComponent<ui::Button>();
  }
};

TEST_F(UiExtensionsTest, TextShowsItsLabelOnlyWhenNotEmpty) {
  ui::Canvas& canvas = MakeCanvas();
  auto& label = MakeUi<ui::TextLabel>(canvas.transform(), "label");
  ui::Extensions::TrySetText(&label, "");
  EXPECT_FALSE(label.gameObject().activeSelf());
  ui::Extensions::TrySetText(Ref<ui::TextLabel>(&label), "Lv 3");
  EXPECT_TRUE(label.gameObject().activeSelf());
  EXPECT_EQ(label.text, "Lv 3");
  // The cast gives the null a type, so that the overload for plain pointers is chosen over the one
  // for Ref.
  ui::Extensions::TrySetText(static_cast<ui::TextLabel*>(nullptr), "ignored");
  label.SetText("");
  // AutoEnable takes no text of its own; it goes by what the label already holds.
  ui::Extensions::AutoEnable(label);
  EXPECT_FALSE(label.gameObject().activeSelf());
}

TEST_F(UiExtensionsTest, ColoursReachGraphicsAndDirectChildrenOnly) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& row = MakeRect(canvas.transform(), "row");
  auto& a = MakeUi<ui::Image>(row.transform(), "a");
  MakeRect(row.transform(), "no graphic");
  auto& b = MakeUi<ui::TextLabel>(row.transform(), "b");
  auto& grandchild = MakeUi<ui::Image>(a.transform(), "grandchild");
  ui::Extensions::TrySetChildrenColor(row.transform(), Color::green());
  EXPECT_EQ(a.color, Color::green());
  EXPECT_EQ(b.color, Color::green());
  EXPECT_EQ(grandchild.color, Color::white());
  ui::Extensions::TrySetColor(&grandchild, Color::blue());
  EXPECT_EQ(grandchild.color, Color::blue());
  ui::Extensions::TrySetColor(static_cast<ui::Graphic*>(nullptr), Color::blue());

  const auto children = ui::Extensions::GetChildren(row.transform());
  // Children without a graphic are included and grandchildren are not. The order is that of
  // creation, so index 1 is the plain rect.
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[1]->gameObject().name(), "no graphic");
  EXPECT_TRUE(ui::Extensions::GetChildren(grandchild.transform()).empty());
}

TEST_F(UiExtensionsTest, TrySetActiveSkipsObjectsThatAreGone) {
  ui::Canvas& canvas = MakeCanvas();
  GameObject& go = MakeRect(canvas.transform(), "gone").gameObject();
  Ref<GameObject> ref(&go);
  ui::Extensions::TrySetActive(ref, false);
  EXPECT_FALSE(go.activeSelf());
  Destroy(&go);
  engine().FlushDestroys();
  // The Ref outlives its object and tests as false once the destroy has been flushed, which is how
  // the helper can tell.
  ui::Extensions::TrySetActive(ref, true);  // nothing left to activate
  EXPECT_FALSE(ref);
}

TEST_F(UiExtensionsTest, ButtonDetailsSetTheLabelTheActionAndTheVisibility) {
  ui::Canvas& canvas = MakeCanvas();
  ui::TextLabel* label = nullptr;
  ui::Button& button = MakeButton(canvas.transform(), "claim", &label);
  int earlier = 0, action = 0, persistent = 0;
  button.onClick.AddListener([&] { ++earlier; });
  button.onClick.AddPersistentListener([&] { ++persistent; });

  ui::Extensions::SetButtonDetails(button, "CLAIM", [&] { ++action; }, Color::white());
  EXPECT_EQ(label->text, "CLAIM");
  EXPECT_EQ(label->color, Color::white());
  EXPECT_TRUE(button.gameObject().activeSelf());
  // The button is anchored at the centre of a 1080 x 1920 screen, so (540, 960) hits its middle.
  ui::PointerInput::Tap({540, 960});
  EXPECT_EQ(earlier, 0);  // code listeners were replaced
  EXPECT_EQ(action, 1);
  EXPECT_EQ(persistent, 1);  // scene-bound ones stay

  struct Case {
    const char* text;
    bool withAction;
    bool shown;
  };
  // The button is hidden only when it has neither text nor action. An action with empty text is
  // enough to show it again after the first case has hidden it, and so is text without an action.
  for (const Case c : {Case{"", false, false}, Case{"", true, true}, Case{"OK", false, true}}) {
    // A lambda and nullptr have no common type, so the lambda is wrapped in std::function; the
    // null then becomes an empty function.
    ui::Extensions::SetButtonDetails(button, c.text, c.withAction ? std::function<void()>([] {}) : nullptr, Color::black());
    EXPECT_EQ(button.gameObject().activeSelf(), c.shown) << c.text << " " << c.withAction;
  }

  // SetButtonText takes no colour, so the yellow set here must survive the call.
  label->color = Color::yellow();
  ui::Extensions::SetButtonText(button, "3X");
  EXPECT_EQ(label->text, "3X");
  EXPECT_EQ(label->color, Color::yellow());
  EXPECT_TRUE(button.gameObject().activeSelf());
  ui::Extensions::SetButtonText(button, "");
  EXPECT_FALSE(button.gameObject().activeSelf());

  // A null action clears the code listeners and adds none, while the persistent one stays.
  ui::Extensions::SetButtonAction(button, nullptr);
  EXPECT_EQ(button.onClick.GetRunTimeListenerCount(), 0u);
  EXPECT_EQ(button.onClick.GetPersistentListenerCount(), 1u);
}

TEST_F(UiExtensionsTest, WidgetsArePlacedOverWorldPositions) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& widget = MakeRect(canvas.transform(), "bar");
  GameObject& cam = GameObject::Create("Main Camera");
  auto& camera = cam.AddComponent<render::Camera>();
  // Straight ahead of the camera is the middle of the viewport: the canvas's centre.
  ui::Extensions::SetPositionInCanvas(widget, Vector3(0, 0, 10), camera, canvas.rectTransform());
  EXPECT_TRUE(Near(widget.anchoredPosition(), {0, 0}));
  const Vector3 v = camera.WorldToViewportPoint(Vector3(2, 3, 10));
  ui::Extensions::SetPositionInCanvas(widget, Vector3(2, 3, 10), camera, canvas.rectTransform());
  // Viewport coordinates run from 0 to 1, and the widget's anchors are at the canvas centre. The
  // offset is therefore the viewport value times the canvas size, minus half of it: an x of 0.75
  // would give 810 - 540 = 270.
  EXPECT_TRUE(Near(widget.anchoredPosition(), {v.x * 1080 - 540, v.y * 1920 - 960}));
  ui::Extensions::SetPositionInCanvasFromViewport(widget, {1, 0}, canvas.rectTransform());
  EXPECT_TRUE(Near(widget.anchoredPosition(), {540, -960}));
  // The same corner in screen units: 540 + 540 = 1080 across and 960 - 960 = 0 up.
  EXPECT_TRUE(Near({widget.transform().position().x, widget.transform().position().y}, {1080, 0}));
}

TEST(UiExtensionsTextTest, ToSentenceSpacesWordsAtCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"HelloWorld", "Hello World"}, {"WindowMainMenu", "Window Main Menu"}, {"ABC", "A B C"},
      {"lower", "lower"}, {"", ""}, {"aB", "a B"},
  };
  // A space goes before each capital except at the start, so runs of capitals are split letter by
  // letter and an empty string stays empty.
  for (const auto& [in, out] : cases) EXPECT_EQ(ui::Extensions::ToSentence(in), out) << in;
  EXPECT_EQ(ui::Extensions::GetTemplateResourcePath(nullptr), "");
}

}  // namespace
}  // namespace cantoss::testing
