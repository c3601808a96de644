// Which graphic a pointer ray stops at, and how canvas groups combine.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInput.h"

namespace cantoss::testing {
namespace {

class HitTestTest : public UiTest {
 protected:
  // Returning a name instead of a pointer lets the table below state a miss as text, and a failed
  // check then prints which graphic took the ray.
  std::string HitAt(Vector2 p) {
    ui::Graphic* g = ui().Raycast(p);
    return g != nullptr ? g->gameObject().name() : "(nothing)";
  }
  // The alpha drawn for the graphic of that colour (its vertices carry it), or -1.
  float DrawnAlpha(Color rgb) {
    const render::Canvas2D& c = DrawFrame();
    // The first vertex whose red, green and blue match decides, so a test must give the graphic a
    // colour that nothing else in the frame uses. Alpha is left out of the match because it is the
    // result. The -1 lies outside the alpha range, which keeps "not drawn" apart from "drawn with
    // alpha 0".
    for (const auto& v : c.vertices()) {
      if (std::fabs(v.color.r - rgb.r) < 1e-4f && std::fabs(v.color.g - rgb.g) < 1e-4f &&
          std::fabs(v.color.b - rgb.b) < 1e-4f)
        return v.color.a;
    }
    return -1;
  }
};

TEST_F(HitTestTest, TheTopMostBlockingGraphicTakesTheRay) {
  ui::Canvas& top = MakeCanvas("top", 5);  // made first, drawn last: the sorting order decides
  ui::Canvas& canvas = MakeCanvas("main", 0);
  // With its anchors at opposite corners and no size of its own, the background fills the canvas.
  // The front image covers 200 units to each side of the centre and the label 50, while the
  // overlay covers 0 to 200 from the corner on both axes.
  auto& background = MakeUi<ui::Image>(canvas.transform(), "background", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
  auto& front = MakeUi<ui::Image>(canvas.transform(), "front", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
  auto& label = MakeUi<ui::Image>(front.transform(), "label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  auto& overlay = MakeUi<ui::Image>(top.transform(), "overlay", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
  auto& frontGroup = front.gameObject().AddComponent<ui::CanvasGroup>();
  (void)background;
  (void)overlay;

  // Each point singles out one overlap: the centre lies in label, front and background;
  // nearCentre, at x = 690, is still inside the front image (340 to 740) but outside the label
  // (490 to 590); the corner lies in overlay and background; far lies in the background alone.
  const Vector2 centre{540, 960}, nearCentre{540 + 150, 960}, corner{50, 50}, far{1000, 1800};
  struct Step {
    const char* what;
    std::function<void()> change;
    Vector2 at;
    const char* hit;
  };
  // The steps build on each other, since no change is undone unless a later step does so. The
  // label stops being a ray target in the fourth step and stays that way, which is why later rays
  // at the centre name "front" and not "label". Reordering or removing a step changes what the
  // following ones should expect.
  const Step steps[] = {
      {"a child over its parent", [] {}, centre, "label"},
      {"the later sibling over the earlier", [] {}, nearCentre, "front"},
      {"a higher canvas over a lower one", [] {}, corner, "overlay"},
      {"a graphic that is no ray target lets rays through", [&] { label.raycastTarget = false; }, centre, "front"},
      {"a group that does not block lets rays through its subtree", [&] { frontGroup.blocksRaycasts = false; }, centre,
       "background"},
      {"a transparent group still blocks", [&] { frontGroup.blocksRaycasts = true; frontGroup.alpha = 0; }, centre, "front"},
      {"a disabled group counts for nothing", [&] { frontGroup.blocksRaycasts = false; frontGroup.SetEnabled(false); },
       nearCentre, "front"},
      {"an inactive object is not hit", [&] { front.gameObject().SetActive(false); }, centre, "background"},
      {"a disabled graphic is not hit", [&] { overlay.SetEnabled(false); }, corner, "background"},
      {"outside every graphic", [&] { background.gameObject().SetActive(false); }, far, "(nothing)"},
  };
  for (const Step& s : steps) {
    // The change has to come before the ray, as each row describes the scene after its own change.
    s.change();
    EXPECT_EQ(HitAt(s.at), s.hit) << s.what;
  }
  // By now the front object and the background are inactive and the overlay is disabled, so the
  // static pointer query must agree with the last row that nothing is there.
  EXPECT_FALSE(ui::PointerInput::IsPointerOverUi(far));
}

TEST_F(HitTestTest, RaysFollowRotatedElements) {
  ui::Canvas& canvas = MakeCanvas();
  auto& bar = MakeUi<ui::Image>(canvas.transform(), "bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
  // A quarter turn about the centre pivot makes the 400 by 40 bar cover x 520 to 560 and y 760 to
  // 1160. The point 150 above the centre is then inside and the point 150 to the right is outside.
  // Testing against the unrotated rectangle would give both answers the wrong way round.
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(HitAt({540, 960 + 150}), "bar");
  EXPECT_EQ(HitAt({540 + 150, 960}), "(nothing)");
  const auto all = ui().RaycastAll({540, 960});
  ASSERT_EQ(all.size(), 1u);
}

struct GroupCase {
  const char* name;
  float outerAlpha, innerAlpha;
  bool outerInteractable, innerInteractable, innerIgnoresParents;
  float drawnAlpha;  // of a graphic of alpha 0.8 under both
  bool interactable;
};

TEST_F(HitTestTest, NestedGroupsMultiplyAlphaAndCombineInteraction) {
  // The drawn alpha is the graphic's own 0.8 times the groups that count: 0.5 * 0.5 * 0.8 = 0.2 in
  // the first row. In the last row the inner group drops the outer one, giving 0.5 * 0.8 = 0.4
  // instead of 0.04, and the outer group's interactable = false is dropped with it.
  const GroupCase cases[] = {
      {"alphas multiply", 0.5f, 0.5f, true, true, false, 0.2f, true},
      {"one group off stops interaction below", 1.0f, 1.0f, false, true, false, 0.8f, false},
      {"the inner group off", 1.0f, 0.25f, true, false, false, 0.2f, false},
      {"ignoring parents keeps only its own", 0.1f, 0.5f, false, true, true, 0.4f, true},
  };
  for (const auto& c : cases) {
    ui::Canvas& canvas = MakeCanvas(c.name);
    auto& outer = MakeRect(canvas.transform(), "outer").gameObject().AddComponent<ui::CanvasGroup>();
    auto& inner = MakeRect(outer.transform(), "inner").gameObject().AddComponent<ui::CanvasGroup>();
    outer.alpha = c.outerAlpha;
    outer.interactable = c.outerInteractable;
    inner.alpha = c.innerAlpha;
    inner.interactable = c.innerInteractable;
    inner.ignoreParentGroups = c.innerIgnoresParents;
    auto& button = MakeUi<ui::Button>(inner.transform(), "button");
    auto& image = button.gameObject().AddComponent<ui::Image>();
    image.color = Color(0.1f, 0.2f, 0.3f, 0.8f);
    // DrawnAlpha looks the image up by its exact colour, so the button must not tint it for its
    // state; two of the cases make the button not interactable.
    button.transition = ui::SelectableTransition::None;
    EXPECT_NEAR(DrawnAlpha(image.color), c.drawnAlpha, 1e-5f) << c.name;
    EXPECT_EQ(button.IsInteractable(), c.interactable) << c.name;
    // Resolve reports the groups alone, without the graphic's own alpha, hence the factor 0.8
    // before comparing with the drawn value.
    const ui::CanvasGroup::State s = ui::CanvasGroup::Resolve(button.gameObject());
    EXPECT_NEAR(s.alpha * 0.8f, c.drawnAlpha, 1e-5f) << c.name;
    Destroy(&canvas.gameObject());
    // All cases use the same image colour. The old canvas must be gone before the next case draws,
    // or DrawnAlpha could find the previous case's image first.
    engine().FlushDestroys();
  }
}

TEST_F(HitTestTest, AnInvisibleSubtreeIsNotDrawn) {
  ui::Canvas& canvas = MakeCanvas();
  auto& group = MakeRect(canvas.transform(), "window").gameObject().AddComponent<ui::CanvasGroup>();
  auto& image = MakeUi<ui::Image>(group.transform(), "image");
  image.color = Color(0.3f, 0.6f, 0.9f, 1);
  EXPECT_NEAR(DrawnAlpha(image.color), 1.0f, 1e-6f);
  group.alpha = 0;
  // The check for -1 and not 0 means that no vertices of this colour are submitted at all. The
  // draw at full alpha just before shows that the lookup does find the image while it is visible.
  EXPECT_EQ(DrawnAlpha(image.color), -1);
  EXPECT_EQ(ui().drawnGraphics(), 0);
}

}  // namespace
}  // namespace cantoss::testing
