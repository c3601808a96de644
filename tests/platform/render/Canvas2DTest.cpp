// The 2D draw list: clips, layers, batching, texture orientation and the frame's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/Canvas2D.h"
#include "support/EngineFixture.h"

namespace cantoss::render {
namespace {

class Canvas2DTest : public testing::EngineTest {
 protected:
  Canvas2D& canvas() { return Canvas2D::Get(); }
};

TEST_F(Canvas2DTest, ClipsNestByIntersectionAndPopBack) {
  EXPECT_EQ(canvas().clipRect(), std::nullopt);
  canvas().PushClipRect(Rect(0, 0, 100, 100));
  canvas().PushClipRect(Rect(50, -20, 100, 60));
  EXPECT_EQ(canvas().clipRect(), Rect(50, 0, 50, 40));
  canvas().DrawRect(Rect(0, 0, 10, 10), Color::red());
  canvas().PopClipRect();
  EXPECT_EQ(canvas().clipRect(), Rect(0, 0, 100, 100));
  canvas().DrawRect(Rect(0, 0, 10, 10), Color::red());
  canvas().PopClipRect();
  canvas().PopClipRect();  // one too many does no harm
  ASSERT_EQ(canvas().commands().size(), 2u);
  EXPECT_EQ(canvas().commands()[0].clip, Rect(50, 0, 50, 40));
  EXPECT_EQ(canvas().commands()[1].clip, Rect(0, 0, 100, 100));

  // Disjoint clips leave nothing to draw: nothing is recorded.
  canvas().PushClipRect(Rect(0, 0, 10, 10));
  canvas().PushClipRect(Rect(20, 20, 10, 10));
  canvas().DrawRect(Rect(0, 0, 50, 50), Color::red());
  EXPECT_EQ(canvas().commands().size(), 2u);
}

TEST_F(Canvas2DTest, DrawsByLayerThenSubmissionAndBatchesEqualState) {
  canvas().SetLayer(2);
  canvas().DrawRect(Rect(0, 0, 1, 1), Color::red());
  canvas().SetLayer(0);
  canvas().DrawRect(Rect(0, 0, 1, 1), Color::green());
  canvas().DrawRect(Rect(1, 0, 1, 1), Color::green());  // same state: same command
  canvas().DrawTexturedRect(Rect(0, 0, 1, 1), 7);
  canvas().SetLayer(-1);
  canvas().DrawRect(Rect(0, 0, 1, 1), Color::blue());
  ASSERT_EQ(canvas().commands().size(), 4u);
  EXPECT_EQ(canvas().commands()[1].vertexCount, 12u);

  const auto order = canvas().DrawOrder();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].layer, -1);
  EXPECT_EQ(order[1].texture, kNoTexture);
  EXPECT_EQ(order[1].layer, 0);
  EXPECT_EQ(order[2].texture, 7u);
  EXPECT_EQ(order[3].layer, 2);
  EXPECT_EQ(canvas().vertices()[order[3].firstVertex].color, Color::red());
}

TEST_F(Canvas2DTest, TexturedRectsShowTheirImageUpright) {
  canvas().DrawTexturedRect(Rect(10, 20, 30, 40), 3, Rect(0.25f, 0.5f, 0.5f, 0.25f), Color::white());
  const auto& v = canvas().vertices();
  ASSERT_EQ(v.size(), 6u);
  // The top-left corner on screen (y up: the larger y) takes the top-left of the uv rect.
  for (const Vertex2D& p : v) {
    if (p.position == Vector2(10, 60)) {
      EXPECT_EQ(p.uv, Vector2(0.25f, 0.5f));
    }
    if (p.position == Vector2(40, 20)) {
      EXPECT_EQ(p.uv, Vector2(0.75f, 0.75f));
    }
  }
}

TEST_F(Canvas2DTest, TrianglesAndGlyphsJoinTheList) {
  const Vertex2D tri[4] = {{{0, 0}, {}, Color::white()}, {{1, 0}, {}, Color::white()}, {{0, 1}, {}, Color::white()},
                           {{5, 5}, {}, Color::white()}};
  canvas().DrawTriangles(tri);  // the fourth vertex is no triangle
  EXPECT_EQ(canvas().vertices().size(), 3u);
  const GlyphQuad glyphs[2] = {{Rect(0, 0, 5, 8), Rect(0, 0, 0.1f, 0.1f)}, {Rect(6, 0, 5, 8), Rect(0.1f, 0, 0.1f, 0.1f)}};
  canvas().DrawGlyphs(glyphs, 9, Color::black());
  ASSERT_EQ(canvas().commands().size(), 2u);
  EXPECT_EQ(canvas().commands()[1].texture, 9u);
  EXPECT_EQ(canvas().commands()[1].vertexCount, 12u);
}

TEST_F(Canvas2DTest, TheLastFrameIsInDrawOrderFrameAfterFrame) {
  // Layers submitted out of order, then in order: the kept list is sorted either way, and
  // a short frame after a long one keeps nothing of it.
  for (const std::vector<int>& layers : {std::vector<int>{2, 0, 3, 0, -1}, std::vector<int>{-3, 1}, std::vector<int>{4, 1}}) {
    for (size_t i = 0; i < layers.size(); ++i) {
      canvas().SetLayer(layers[i]);
      canvas().DrawRect(Rect(static_cast<float>(i), 0, 1, 1), Color::white());
    }
    engine().Step();
    std::vector<int> sorted = layers;
    std::stable_sort(sorted.begin(), sorted.end());
    const auto& kept = canvas().lastFrame().commands;
    ASSERT_EQ(kept.size(), layers.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].layer, sorted[i]) << "command " << i;
    // Within a layer, submission order: the two layer-0 rects keep theirs.
    if (layers[1] == 0) {
      EXPECT_LT(kept[1].firstVertex, kept[2].firstVertex);
    }
  }
}

TEST_F(Canvas2DTest, EachFrameStartsEmptyAndKeepsTheLastOneDrawn) {
  canvas().SetLayer(3);
  canvas().PushClipRect(Rect(0, 0, 5, 5));
  canvas().DrawRect(Rect(0, 0, 1, 1), Color::red());
  engine().Step();  // headless: the null renderer closes the frame
  EXPECT_TRUE(canvas().commands().empty());
  EXPECT_TRUE(canvas().vertices().empty());
  EXPECT_EQ(canvas().layer(), 0);
  EXPECT_EQ(canvas().clipRect(), std::nullopt);
  ASSERT_EQ(canvas().lastFrame().commands.size(), 1u);
  EXPECT_EQ(canvas().lastFrame().vertices.size(), 6u);
  engine().Step();
  EXPECT_TRUE(canvas().lastFrame().commands.empty());
}

}  // namespace
}  // namespace cantoss::render
