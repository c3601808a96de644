// Image shapes: radial and linear fills, sliced borders, and what a drawn image submits.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SpriteAtlas.h"

namespace cantoss::testing {
namespace {

// Area and centroid of a mesh's triangles, as fractions of rect.
struct Coverage {
  float area = 0;
  Vector2 centroid;
};
// The mesh is read as a plain triangle list, three vertices each. Taking the absolute cross
// product makes the winding irrelevant, but it also means that overlapping triangles count twice,
// so a fill that covers a part more than once shows up as too much area.
Coverage Measure(const ui::UiMesh& mesh, const Rect& rect) {
  Coverage c;
  Vector2 weighted;
  for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const Vector2 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position, d = mesh.vertices[i + 2].position;
    const float area = std::fabs(Vector2::Cross(b - a, d - a)) * 0.5f;
    c.area += area;
    // Each triangle's centre is weighted by its area, so the result does not depend on how the
    // shape was cut into triangles, and degenerate triangles add nothing.
    weighted += (a + b + d) / 3.0f * area;
  }
  // An empty mesh skips the division by zero. Its centroid then stays at the origin and comes out
  // as a position with no meaning, (0.5, 0.5) for the rect used below, so callers should look at
  // it only when the area is above zero.
  if (c.area > 0) c.centroid = weighted / c.area;
  c.centroid = Vector2((c.centroid.x - rect.x) / rect.width, (c.centroid.y - rect.y) / rect.height);
  c.area /= rect.width * rect.height;
  return c;
}

// The area alone cannot tell a fill from its mirror image; the centroid pins down where the
// covered part lies. Both are fractions of the rect, with y running up.
struct FillCase {
  const char* name;
  ui::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;
  Vector2 centroid;
};

TEST(ImageFillTest, FillsCoverThePartTheirMethodOriginAndAmountSay) {
  // The centroids follow from simple shapes. Three quarters from the top leave out the top-left
  // quarter, whose centre is (0.25, 0.75), so x = (0.5 - 0.25 * 0.25) / 0.75 = 0.5833 and y = (0.5
  // - 0.25 * 0.75) / 0.75 = 0.4167. The eighth is the triangle (0.5, 0.5), (0.5, 1), (1, 1), with
  // its centre at (0.6667, 0.8333).
  const FillCase cases[] = {
      {"pie from the top, clockwise: top-right quarter", ui::FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.75f, 0.75f}},
      {"pie from the top, counter-clockwise", ui::FillMethod::Radial360, 2, false, 0.25f, 0.25f, {0.25f, 0.75f}},
      {"pie from the bottom, clockwise", ui::FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}},
      {"pie from the right, clockwise", ui::FillMethod::Radial360, 1, true, 0.25f, 0.25f, {0.75f, 0.25f}},
      {"half pie from the left", ui::FillMethod::Radial360, 3, true, 0.5f, 0.5f, {0.5f, 0.75f}},
      {"three quarters from the top", ui::FillMethod::Radial360, 2, true, 0.75f, 0.75f, {0.5833333f, 0.4166667f}},
      {"an eighth reaches the corner", ui::FillMethod::Radial360, 2, true, 0.125f, 0.125f, {0.6666667f, 0.8333333f}},
      {"full", ui::FillMethod::Radial360, 2, true, 1.0f, 1.0f, {0.5f, 0.5f}},
      {"empty", ui::FillMethod::Radial360, 2, true, 0.0f, 0.0f, {0, 0}},
      {"quarter pie from the bottom-left corner", ui::FillMethod::Radial90, 0, true, 0.5f, 0.5f, {1 / 3.0f, 2 / 3.0f}},
      {"half pie on the bottom edge", ui::FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
      {"bar from the left", ui::FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.15f, 0.5f}},
      {"bar from the right", ui::FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.85f, 0.5f}},
      {"bar from the top", ui::FillMethod::Vertical, 1, true, 0.4f, 0.4f, {0.5f, 0.8f}},
      {"an amount above 1 is full", ui::FillMethod::Vertical, 0, true, 3.0f, 1.0f, {0.5f, 0.5f}},
  };
  // A rect that is not square: the pie is measured across the rect, not in degrees on screen.
  const Rect rect(-100, -50, 200, 100);
  for (const auto& c : cases) {
    ui::UiMesh mesh;
    ui::AddFilled(mesh, render::kNoTexture, rect, Rect(0, 0, 1, 1), c.method, c.origin, c.amount, c.clockwise,
                  Color::white());
    const Coverage got = Measure(mesh, rect);
    EXPECT_NEAR(got.area, c.area, 1e-4f) << c.name;
    // The empty case has no centroid to compare, so its {0, 0} in the table is only a filler.
    if (c.area > 0) {
      EXPECT_TRUE(Near(got.centroid, c.centroid, 1e-3f)) << c.name;
    }
  }
}

TEST(ImageFillTest, FilledPartsShowTheSamePartOfTheSprite) {
  ui::UiMesh mesh;
  const Rect uv(0.5f, 0.25f, 0.25f, 0.5f);  // top-left (0.5, 0.25)
  // Half of the 100 wide rect is filled, so x ends at 50 and u should run from 0.5 to 0.625 only.
  // A fill that squeezed the whole sprite into the filled part would reach 0.75.
  ui::AddFilled(mesh, 7, Rect(0, 0, 100, 100), uv, ui::FillMethod::Horizontal, 0, 0.5f, true, Color::white());
  ASSERT_EQ(mesh.batches.size(), 1u);
  EXPECT_EQ(mesh.batches[0].texture, 7u);
  for (const auto& v : mesh.vertices) {
    // u follows x across the sprite's part; v runs down while y runs up.
    EXPECT_NEAR(v.uv.x, 0.5f + 0.25f * v.position.x / 100, 1e-6f);
    // At the top edge, y = 100, v is 0.25, the top of the sprite's part; at y = 0 it is 0.25 + 0.5
    // = 0.75.
    EXPECT_NEAR(v.uv.y, 0.25f + 0.5f * (1 - v.position.y / 100), 1e-6f);
  }
}

TEST(ImageFillTest, SlicedBordersKeepTheirSize) {
  struct Case {
    Rect rect;
    float xs[4];
  };
  // Two borders of 20 need 40 units. At a width of 30 they are scaled by 30 / 40, so each becomes
  // 15 and they meet in the middle, leaving a centre column without width.
  const Case cases[] = {
      {Rect(0, 0, 300, 100), {0, 20, 280, 300}},
      {Rect(0, 0, 30, 100), {0, 15, 15, 30}},  // too narrow: both borders shrink alike
  };
  for (const auto& c : cases) {
    ui::UiMesh mesh;
    ui::AddSliced(mesh, 1, c.rect, Rect(0, 0, 1, 1), Vector4(20, 20, 20, 20), Vector2(64, 64), true, Color::white());
    std::vector<float> xs;
    for (const auto& v : mesh.vertices) xs.push_back(v.position.x);
    std::sort(xs.begin(), xs.end());
    // Neighbouring patches repeat the same edges, so the list is reduced to distinct positions. It
    // has to be sorted first, because unique only merges adjacent entries.
    xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }), xs.end());
    // When the borders meet, the two inner edges fall together and only three distinct positions
    // remain.
    ASSERT_EQ(xs.size(), c.xs[1] == c.xs[2] ? 3u : 4u);
    EXPECT_NEAR(xs[1], c.xs[1], 1e-4f);
    EXPECT_NEAR(xs.back(), c.xs[3], 1e-4f);
  }
  // The middle can be left out (a frame).
  ui::UiMesh frame;
  ui::AddSliced(frame, 1, Rect(0, 0, 300, 100), Rect(0, 0, 1, 1), Vector4(20, 20, 20, 20), Vector2(64, 64), false,
                Color::white());
  // Nine patches without the middle one leave eight, with two triangles of three vertices each: 48
  // vertices.
  EXPECT_EQ(frame.vertices.size(), 8u * 6u);
}

class ImageDrawTest : public UiTest {};

TEST_F(ImageDrawTest, ImagesDrawTheirSpriteAndShadowsGoUnderThem) {
  ui::Canvas& canvas = MakeCanvas();
  auto& image = MakeUi<ui::Image>(canvas.transform(), "play", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {128, 128}});
  ui::Sprite* play = ui::SpriteAtlas::Default()->GetSprite("play");
  ASSERT_NE(play, nullptr);
  image.sprite = Ref<ui::Sprite>(play);
  image.color = Color(0.2f, 0.4f, 0.6f, 1);
  auto& shadow = image.gameObject().AddComponent<ui::Shadow>();
  shadow.effectDistance = {4, -6};

  const render::Canvas2D& frame = DrawFrame();
  // Two quads of six vertices, the shadow's copy and the image. They use the same texture, so a
  // single draw command is expected for both.
  ASSERT_EQ(frame.vertices().size(), 12u);
  ASSERT_EQ(frame.commands().size(), 1u);
  EXPECT_EQ(frame.commands()[0].texture, play->texture());
  // The shadow's copy first, moved and in the shadow's colour, then the image.
  EXPECT_TRUE(Near(frame.vertices()[0].position, {104, 94}));
  EXPECT_EQ(frame.vertices()[0].color, Color(0, 0, 0, 0.5f));
  EXPECT_TRUE(Near(frame.vertices()[6].position, {100, 100}));
  EXPECT_EQ(frame.vertices()[6].color, image.color);
  // The first vertex of the quad is its bottom-left corner. As v runs down the texture, the bottom
  // edge takes the largest v.
  EXPECT_NEAR(frame.vertices()[6].uv.x, play->uv().xMin(), 1e-6f);
  EXPECT_NEAR(frame.vertices()[6].uv.y, play->uv().yMax(), 1e-6f);

  shadow.SetEnabled(false);
  image.gameObject().AddComponent<ui::Outline>();
  // With the shadow off, the outline contributes four quads and the image itself the fifth.
  EXPECT_EQ(DrawFrame().vertices().size(), 5u * 6u);

  // Both effects, in component order: the outline copies the shadowed image four times;
  // the image itself still comes last, unmoved, and the same again next frame.
  shadow.SetEnabled(true);
  for (int frame = 0; frame < 2; ++frame) {
    const render::Canvas2D& both = DrawFrame();
    // The shadow runs first and yields 12 vertices, which the outline then handles as a whole:
    // four copies plus the original make 60. The original occupies 48 to 59, with its shadow at 48
    // and the image at 54. The second pass would show more vertices if the effects worked on their
    // own earlier output.
    ASSERT_EQ(both.vertices().size(), 5u * 12u);
    EXPECT_TRUE(Near(both.vertices()[54].position, {100, 100}));
    EXPECT_EQ(both.vertices()[54].color, image.color);
    EXPECT_TRUE(Near(both.vertices()[48].position, {104, 94}));
  }
}

TEST_F(ImageDrawTest, NativeSizeAndPreservedAspectFollowTheSprite) {
  ui::Canvas& canvas = MakeCanvas();
  auto& image = MakeUi<ui::Image>(canvas.transform(), "bill", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
  image.sprite = Ref<ui::Sprite>(ui::SpriteAtlas::Default()->GetSprite("dollar_bill"));
  image.SetNativeSize();
  EXPECT_TRUE(Near(image.rectTransform().rect().size(), {160, 80}));
  // A square rect for a sprite of 160 by 80 leaves the width as the limit. The drawn height stays
  // 80 and is centred in 160, so y runs from (160 - 80) / 2 = 40 to 120.
  image.rectTransform().SetSizeDelta({160, 160});
  image.preserveAspect = true;
  const render::Canvas2D& frame = DrawFrame();
  ASSERT_EQ(frame.vertices().size(), 6u);
  float ymin = 1e9f, ymax = -1e9f;
  for (const auto& v : frame.vertices()) {
    ymin = std::min(ymin, v.position.y);
    ymax = std::max(ymax, v.position.y);
  }
  EXPECT_NEAR(ymin, 40, 1e-3f);
  EXPECT_NEAR(ymax, 120, 1e-3f);
}

}  // namespace
}  // namespace cantoss::testing
