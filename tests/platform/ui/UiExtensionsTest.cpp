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

class UiExtensionsTest : public UiTest {
 protected:
  Button& MakeButton(Transform& parent, const std::string& name, TextLabel** labelOut = nullptr) {
    auto& image = MakeUi<Image>(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
    auto& label = MakeUi<TextLabel>(image.transform(), "Text");
    label.color = Color::red();
    label.raycastTarget = false;
    if (labelOut != nullptr) *labelOut = &label;
    return image.gameObject().AddComponent<Button>();
  }
};

TEST_F(UiExtensionsTest, TextShowsItsLabelOnlyWhenNotEmpty) {
  Canvas& canvas = MakeCanvas();
  auto& label = MakeUi<TextLabel>(canvas.transform(), "label");
  Extensions::TrySetText(&label, "");
  EXPECT_FALSE(label.gameObject().activeSelf());
  Extensions::TrySetText(Ref<TextLabel>(&label), "Lv 3");
  EXPECT_TRUE(label.gameObject().activeSelf());
  EXPECT_EQ(label.text, "Lv 3");
  Extensions::TrySetText(static_cast<TextLabel*>(nullptr), "ignored");
  label.text.clear();
  Extensions::AutoEnable(label);
  EXPECT_FALSE(label.gameObject().activeSelf());
}

TEST_F(UiExtensionsTest, ColoursReachGraphicsAndDirectChildrenOnly) {
  Canvas& canvas = MakeCanvas();
  RectTransform& row = MakeRect(canvas.transform(), "row");
  auto& a = MakeUi<Image>(row.transform(), "a");
  MakeRect(row.transform(), "no graphic");
  auto& b = MakeUi<TextLabel>(row.transform(), "b");
  auto& grandchild = MakeUi<Image>(a.transform(), "grandchild");
  Extensions::TrySetChildrenColor(row.transform(), Color::green());
  EXPECT_EQ(a.color, Color::green());
  EXPECT_EQ(b.color, Color::green());
  EXPECT_EQ(grandchild.color, Color::white());
  Extensions::TrySetColor(&grandchild, Color::blue());
  EXPECT_EQ(grandchild.color, Color::blue());
  Extensions::TrySetColor(static_cast<Graphic*>(nullptr), Color::blue());

  const auto children = Extensions::GetChildren(row.transform());
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[1]->gameObject().name(), "no graphic");
  EXPECT_TRUE(Extensions::GetChildren(grandchild.transform()).empty());
}

TEST_F(UiExtensionsTest, TrySetActiveSkipsObjectsThatAreGone) {
  Canvas& canvas = MakeCanvas();
  GameObject& go = MakeRect(canvas.transform(), "gone").gameObject();
  Ref<GameObject> ref(&go);
  Extensions::TrySetActive(ref, false);
  EXPECT_FALSE(go.activeSelf());
  Destroy(&go);
  engine().FlushDestroys();
  Extensions::TrySetActive(ref, true);  // nothing left to activate
  EXPECT_FALSE(ref);
}

TEST_F(UiExtensionsTest, ButtonDetailsSetTheLabelTheActionAndTheVisibility) {
  Canvas& canvas = MakeCanvas();
  TextLabel* label = nullptr;
  Button& button = MakeButton(canvas.transform(), "claim", &label);
  int earlier = 0, action = 0, persistent = 0;
  button.onClick.AddListener([&] { ++earlier; });
  button.onClick.AddPersistentListener([&] { ++persistent; });

  Extensions::SetButtonDetails(button, "CLAIM", [&] { ++action; }, Color::white());
  EXPECT_EQ(label->text, "CLAIM");
  EXPECT_EQ(label->color, Color::white());
  EXPECT_TRUE(button.gameObject().activeSelf());
  ui::PointerInput::Tap({540, 960});
  EXPECT_EQ(earlier, 0);  // code listeners were replaced
  EXPECT_EQ(action, 1);
  EXPECT_EQ(persistent, 1);  // scene-bound ones stay

  struct Case {
    const char* text;
    bool withAction;
    bool shown;
  };
  for (const Case c : {Case{"", false, false}, Case{"", true, true}, Case{"OK", false, true}}) {
    Extensions::SetButtonDetails(button, c.text, c.withAction ? std::function<void()>([] {}) : nullptr, Color::black());
    EXPECT_EQ(button.gameObject().activeSelf(), c.shown) << c.text << " " << c.withAction;
  }

  label->color = Color::yellow();
  Extensions::SetButtonText(button, "3X");
  EXPECT_EQ(label->text, "3X");
  EXPECT_EQ(label->color, Color::yellow());
  EXPECT_TRUE(button.gameObject().activeSelf());
  Extensions::SetButtonText(button, "");
  EXPECT_FALSE(button.gameObject().activeSelf());

  Extensions::SetButtonAction(button, nullptr);
  EXPECT_EQ(button.onClick.GetRunTimeListenerCount(), 0u);
  EXPECT_EQ(button.onClick.GetPersistentListenerCount(), 1u);
}

TEST_F(UiExtensionsTest, WidgetsArePlacedOverWorldPositions) {
  Canvas& canvas = MakeCanvas();
  RectTransform& widget = MakeRect(canvas.transform(), "bar");
  GameObject& cam = GameObject::Create("Main Camera");
  auto& camera = cam.AddComponent<Camera>();
  // Straight ahead of the camera is the middle of the viewport: the canvas's centre.
  Extensions::SetPositionInCanvas(widget, Vector3(0, 0, 10), camera, canvas.rectTransform());
  EXPECT_TRUE(Near(widget.anchoredPosition(), {0, 0}));
  const Vector3 v = camera.WorldToViewportPoint(Vector3(2, 3, 10));
  Extensions::SetPositionInCanvas(widget, Vector3(2, 3, 10), camera, canvas.rectTransform());
  EXPECT_TRUE(Near(widget.anchoredPosition(), {v.x * 1080 - 540, v.y * 1920 - 960}));
  Extensions::SetPositionInCanvasFromViewport(widget, {1, 0}, canvas.rectTransform());
  EXPECT_TRUE(Near(widget.anchoredPosition(), {540, -960}));
  EXPECT_TRUE(Near({widget.transform().position().x, widget.transform().position().y}, {1080, 0}));
}

TEST(UiExtensionsTextTest, ToSentenceSpacesWordsAtCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"HelloWorld", "Hello World"}, {"WindowMainMenu", "Window Main Menu"}, {"ABC", "A B C"},
      {"lower", "lower"}, {"", ""}, {"aB", "a B"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Extensions::ToSentence(in), out) << in;
  EXPECT_EQ(Extensions::GetTemplateResourcePath(nullptr), "");
}

}  // namespace
}  // namespace cantoss::testing
