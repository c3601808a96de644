// The portrait picture inside windows of every shape, and the conversion of window and
// touch points into the picture's pixels: a press must land where the picture shows it.
#include <gtest/gtest.h>

#include "platform/render/Viewport.h"

namespace cantoss::render {
namespace {

struct FitCase {
  const char* what;
  int drawableWidth, drawableHeight;
  float aspect;
  ViewportRect expected;
};

TEST(ViewportTest, FitsThePortraitPictureWholeAndCentred) {
  const FitCase cases[] = {
      {"the phone's own shape fills the window", 540, 960, kPortraitAspect, {0, 0, 540, 960}},
      {"a full-size phone", 1080, 1920, kPortraitAspect, {0, 0, 1080, 1920}},
      {"landscape: bars left and right", 1280, 720, kPortraitAspect, {437, 0, 405, 720}},
      {"square", 800, 800, kPortraitAspect, {175, 0, 450, 800}},
      {"taller than the phone: bars above and below", 540, 1200, kPortraitAspect, {0, 120, 540, 960}},
      {"an odd leftover pixel goes to the right bar", 541, 960, kPortraitAspect, {0, 0, 540, 960}},
      {"tiny", 64, 64, kPortraitAspect, {14, 0, 36, 64}},
      {"a minimised window counts as one pixel", 0, 0, kPortraitAspect, {0, 0, 1, 1}},
      {"a sliver of a window keeps one pixel of picture", 1000, 1, kPortraitAspect, {499, 0, 1, 1}},
      {"aspect 0 fills the whole drawable", 1280, 720, 0.0f, {0, 0, 1280, 720}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewportRect r = FitViewport(c.drawableWidth, c.drawableHeight, c.aspect);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
    // Whole: never wider or taller than the drawable.
    EXPECT_LE(r.x + r.width, std::max(1, c.drawableWidth));
    EXPECT_LE(r.y + r.height, std::max(1, c.drawableHeight));
  }
}

struct MapCase {
  const char* what;
  int windowWidth, windowHeight;      // SDL's window units
  int drawableWidth, drawableHeight;  // GL pixels (twice the units on a high-density display)
  Vector2 window;                     // the point SDL reports, y down
  Vector2 expected;                   // in picture pixels, y up
  bool inside;
};

TEST(ViewportTest, MapsWindowPointsIntoThePicture) {
  const MapCase cases[] = {
      {"portrait: the top-left corner is the picture's top-left", 540, 960, 540, 960, {0, 0}, {0, 960}, true},
      {"portrait: the bottom-right pixel", 540, 960, 540, 960, {539, 959}, {539, 1}, true},
      {"landscape: the picture's left edge", 1280, 720, 1280, 720, {437, 0}, {0, 720}, true},
      {"landscape: the middle of the window is the middle of the picture", 1280, 720, 1280, 720, {640, 360},
       {203, 360}, true},
      {"landscape: the left bar", 1280, 720, 1280, 720, {100, 360}, {-337, 360}, false},
      {"landscape: the right bar", 1280, 720, 1280, 720, {1200, 360}, {763, 360}, false},
      {"tall: the bar above", 540, 1200, 540, 1200, {270, 50}, {270, 1030}, false},
      {"tall: just inside the bottom edge", 540, 1200, 540, 1200, {270, 1079}, {270, 1}, true},
      {"high density: window units are two pixels", 640, 360, 1280, 720, {320, 180}, {203, 360}, true},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewportRect vp = FitViewport(c.drawableWidth, c.drawableHeight);
    const Vector2 p = WindowToViewport(c.window, c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight, vp);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    EXPECT_EQ(vp.Contains(p), c.inside);
  }
}

TEST(ViewportTest, PicksLandWhereThePictureShowsThem) {
  // Present draws picture pixel (px, py) at drawable (vp.x + px, vp.y + py); the window
  // reports that spot y down. The mapping must give the same picture pixel back, for every
  // window shape, so a press on a drawn prize picks that prize.
  const int sizes[][2] = {{540, 960}, {1280, 720}, {800, 800}, {540, 1200}, {97, 333}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const ViewportRect vp = FitViewport(w, h);
    for (const Vector2 picture : {Vector2(0, 0), Vector2(float(vp.width) / 2, float(vp.height) / 3),
                                  Vector2(float(vp.width - 1), float(vp.height - 1))}) {
      const Vector2 window(float(vp.x) + picture.x, float(h) - (float(vp.y) + picture.y));
      const Vector2 back = WindowToViewport(window, w, h, w, h, vp);
      EXPECT_NEAR(back.x, picture.x, 1e-3f);
      EXPECT_NEAR(back.y, picture.y, 1e-3f);
    }
  }
}

TEST(ViewportTest, MapsTouchPointsIntoThePicture) {
  const ViewportRect vp = FitViewport(1280, 720);
  const Vector2 centre = TouchToViewport({0.5f, 0.5f}, 1280, 720, vp);
  EXPECT_FLOAT_EQ(centre.x, 203.0f);
  EXPECT_FLOAT_EQ(centre.y, 360.0f);
  EXPECT_TRUE(vp.Contains(centre));
  EXPECT_FALSE(vp.Contains(TouchToViewport({0.05f, 0.5f}, 1280, 720, vp)));
  const Vector2 top = TouchToViewport({0.5f, 0.0f}, 1280, 720, vp);
  EXPECT_FLOAT_EQ(top.y, 720.0f);
}

}  // namespace
}  // namespace cantoss::render
