// Anchors, pivots, sizes, world placement and the conversions between screen, world and
// rect-local points.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"

namespace cantoss::testing {
namespace {

// The expected numbers assume a 1080 by 1920 screen at canvas scale 1, where canvas units, world
// units and screen pixels coincide. The scaling test sets other sizes itself.
class RectTransformTest : public UiTest {};

// A rect's anchors, pivot, anchored position and size delta, with the two opposite corners they
// must produce.
struct PlacementCase {
  const char* name;
  RectSpec setup;
  Vector2 worldMin, worldMax;  // screen pixels of the rect's corners
};

// Size is the anchor span times the parent size plus the size delta, and the pivot lies at the
// anchor point plus the anchored position. For "centred" the pivot is (540 + 10, 960 + 20), and
// half of 100 by 50 back from it gives (500, 955). For "stretched with margins" the width is 1080
// - 100 = 980, from 50 to 1030.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectOnTheScreen) {
  const PlacementCase cases[] = {
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}}, {500, 955}, {600, 1005}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}}, {0, 0}, {200, 100}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}}, {50, 100}, {1030, 1820}},
      {"top-right, pivot in its corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 100}}, {960, 1790}, {1060, 1890}},
      {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}}, {0, 1770}, {1080, 1920}},
      {"bottom strip, pivot low", {{0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 40}, {0, 80}}, {270, 40}, {810, 120}},
  };
  ui::Canvas& canvas = MakeCanvas();
  for (const auto& c : cases) {
    ui::RectTransform& rt = MakeRect(canvas.transform(), c.name, c.setup);
    // Corner 0 is the bottom left and corner 2 the top right, so these two are enough to fix an
    // unrotated rect.
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    EXPECT_TRUE(Near({corners[0].x, corners[0].y}, c.worldMin)) << c.name;
    EXPECT_TRUE(Near({corners[2].x, corners[2].y}, c.worldMax)) << c.name;
    EXPECT_TRUE(Near(rt.rect().size(), c.worldMax - c.worldMin)) << c.name;
    // The Transform sits at the pivot.
    const Vector2 pivotPoint = c.worldMin + (c.worldMax - c.worldMin) * c.setup.pivot;
    EXPECT_TRUE(Near({rt.transform().position().x, rt.transform().position().y}, pivotPoint)) << c.name;
  }
}

// A screen size and match value with the scale and the canvas size in its own units that follow
// from them.
struct ScaleCase {
  Vector2 screen;
  float match;
  float scale;
  Vector2 canvasSize;
};

// Match 0 takes the width ratio to 1080, match 1 the height ratio to 1920, and values between
// blend them as powers. At 1080 by 2400 the ratios are 1 and 1.25, so 0.5 gives the root of 1.25.
// The canvas size is the screen divided by the scale: 1080 / 1.25 = 864 and 2400 / 1.25 = 1920.
TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolution) {
  const ScaleCase cases[] = {
      {{1080, 1920}, 0, 1.0f, {1080, 1920}},
      {{540, 960}, 0, 0.5f, {1080, 1920}},
      {{1080, 2400}, 0, 1.0f, {1080, 2400}},
      {{1080, 2400}, 1, 1.25f, {864, 1920}},
      {{1080, 2400}, 0.5f, std::sqrt(1.25f), {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}},
  };
  ui::Canvas& canvas = MakeCanvas();
  // The corner rect is made once and kept through the screen changes, so each round also checks
  // that existing children are placed anew.
  ui::RectTransform& corner = MakeRect(canvas.transform(), "corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
  for (const auto& c : cases) {
    render::Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    canvas.matchWidthOrHeight = c.match;
    // The layout has to run after the screen size and match value are set, because the scale,
    // canvas size and corner position are read right after it.
    ui().LayOut();
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    EXPECT_TRUE(Near(canvas.rectTransform().rect().size(), c.canvasSize, 0.01f));
    // A child pinned to the top-right corner stays on the screen's corner.
    EXPECT_TRUE(Near({corner.transform().position().x, corner.transform().position().y}, c.screen, 0.01f));
  }
}

TEST_F(RectTransformTest, RotatedAndScaledParentsCarryTheRect) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& parent = MakeRect(canvas.transform(), "parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  parent.transform().SetLocalEulerAngles({0, 0, 90});
  parent.transform().SetLocalScale({2, 2, 1});
  // The child's anchors are the parent's top-right corner and its anchored position is zero, so
  // its Transform sits exactly on that corner.
  ui::RectTransform& child = MakeRect(parent.transform(), "child", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
  // The parent's top-right corner (100, 50) turns a quarter counter-clockwise and doubles.
  const Vector3 p = child.transform().position();
  // Doubling (100, 50) gives (200, 100), and the quarter turn makes that (-100, 200), added to the
  // parent's centre at (540, 960).
  EXPECT_TRUE(Near({p.x, p.y}, {540 - 100, 960 + 200}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& rt = MakeRect(canvas.transform(), "moved", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
  // The anchors are the screen's bottom-left corner, so the anchored position must equal the new
  // world position, and must do so before a layout runs.
  rt.transform().SetPosition({300, 400, 0});
  EXPECT_TRUE(Near(rt.anchoredPosition(), {300, 400}));
  // The layout must keep the moved position and not put the rect back at its first anchored
  // position of (100, 100).
  ui().LayOut();
  EXPECT_TRUE(Near({rt.transform().position().x, rt.transform().position().y}, {300, 400}));

  // Re-parenting keeps the world position; the anchored position follows the new anchors.
  ui::RectTransform& other = MakeRect(canvas.transform(), "other", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {200, 200}});
  // The second argument asks for the world position to be kept, so the anchored position has to
  // absorb the change of parent.
  rt.transform().SetParent(&other.transform(), true);
  ui().LayOut();
  EXPECT_TRUE(Near({rt.transform().position().x, rt.transform().position().y}, {300, 400}));
  // The new parent is centred at (980, 1820) with its bottom-left corner 100 further down and
  // left, at (880, 1720). Measured from there, (300, 400) is (-580, -1320).
  EXPECT_TRUE(Near(rt.anchoredPosition(), Vector2(300, 400) - Vector2(980, 1820) + Vector2(100, 100)));
}

TEST_F(RectTransformTest, ParentResizeMovesChildrenByTheirAnchors) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& panel = MakeRect(canvas.transform(), "panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}});
  ui::RectTransform& badge = MakeRect(panel.transform(), "badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}});
  ui::RectTransform& fill = MakeRect(panel.transform(), "fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
  // The panel's pivot is its bottom-left corner at (540, 960), so it grows up and to the right.
  // The children are checked without a layout call in between: the setter alone must carry them
  // along.
  panel.SetSizeDelta({600, 300});
  EXPECT_TRUE(Near({badge.transform().position().x, badge.transform().position().y}, {540 + 600, 960 + 300}));
  EXPECT_TRUE(Near(fill.rect().size(), {580, 280}));

  // Sizes along one axis whatever the anchors are.
  fill.SetSizeWithCurrentAnchors(ui::RectTransformAxis::Horizontal, 100);
  EXPECT_TRUE(Near(fill.rect().size(), {100, 280}));
  EXPECT_TRUE(Near(fill.sizeDelta(), {-500, -20}));

  // Offsets are the corners relative to the anchors.
  fill.SetOffsetMin({10, 10});
  fill.SetOffsetMax({-30, -10});
  EXPECT_TRUE(Near(fill.rect().size(), {560, 280}));
  Vector3 corners[4];
  fill.GetWorldCorners(corners);
  EXPECT_TRUE(Near({corners[0].x, corners[0].y}, {550, 970}));

  // The badge was anchored to the top-right corner. Afterwards it is measured from the panel's
  // left edge at 540: it starts 5 units in and is 40 wide, so it runs from 545 to 585.
  badge.SetInsetAndSizeFromParentEdge(ui::RectTransformEdge::Left, 5, 40);
  badge.GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 545, 1e-3f);
  EXPECT_NEAR(corners[2].x, 585, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointsConvertToRectPoints) {
  ui::Canvas& canvas = MakeCanvas();
  ui::RectTransform& panel = MakeRect(canvas.transform(), "panel", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 300}});
  panel.transform().SetLocalScale({2, 2, 1});
  Vector2 local;
  // No camera is passed, so the screen point serves as the world point. It is (60, 60) from the
  // pivot at (100, 200), and the scale of 2 halves that to (30, 30).
  ASSERT_TRUE(ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {160, 260}, nullptr, local));
  EXPECT_TRUE(Near(local, {30, 30}));
  // At double scale the panel covers x 100 to 700 and y 200 to 800, so this point is just inside
  // and the next one is one pixel past the right edge.
  EXPECT_TRUE(ui::RectTransformUtility::RectangleContainsScreenPoint(panel, {699, 799}));
  EXPECT_FALSE(ui::RectTransformUtility::RectangleContainsScreenPoint(panel, {701, 500}));
  EXPECT_TRUE(Near(ui::RectTransformUtility::WorldToScreenPoint(nullptr, panel.transform().position()), {100, 200}));
}

TEST_F(RectTransformTest, SceneDataAuthorsRectsAndGraphics) {
  LoadScene(R"({"objects": [{"id": "canvas", "name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 3}],
      "children": [{"id": "icon", "name": "Icon", "position": [999, 999, 0],
        "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                        "anchoredPosition": [40, -60], "sizeDelta": [128, 96]},
                       {"type": "Image", "sprite": "cash_icon", "color": "#FF000080", "imageType": "Filled",
                        "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.25}]}]}]})");
  GameObject* icon = engine().Find("Icon");
  ASSERT_NE(icon, nullptr);
  auto* image = icon->GetComponent<ui::Image>();
  ASSERT_NE(image, nullptr);
  // The sprite is named by text in the data; the assertion stops the test here if the name did not
  // resolve, before the sprite is dereferenced.
  ASSERT_NE(image->sprite.value().get(), nullptr);
  EXPECT_EQ(image->sprite->name(), "cash_icon");
  EXPECT_EQ(image->type, ui::ImageType::Filled);
  // The last pair of hex digits is the alpha: 80 is 128 out of 255.
  EXPECT_FLOAT_EQ(image->color.a, 128.0f / 255.0f);
  // The object's own position gives way to the anchored position.
  const Vector3 p = icon->transform().position();
  // Anchor and pivot are the top-left corner, so the result is (0 + 40, 1920 - 60).
  EXPECT_TRUE(Near({p.x, p.y}, {40, 1860}));
}

}  // namespace
}  // namespace cantoss::testing
