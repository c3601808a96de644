#pragma once
// For tests that draw in a real window: run under a display, or re-run themselves under
// xvfb-run, and read the pixels back. A test that needs a window starts with
// CANTOSS_RUN_UNDER_A_DISPLAY(); without a display that runs the test again under xvfb-run and
// returns with its verdict.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/math/Math.h"

namespace cantoss::testing {

#define CANTOSS_RUN_UNDER_A_DISPLAY()                                                                \
  do {                                                                                              \
    if (!::cantoss::testing::HaveDisplay()) {                                                       \
      if (std::getenv("CANTOSS_HEADFUL_CHILD") != nullptr) FAIL() << "xvfb-run gave no DISPLAY";    \
      if (!::cantoss::testing::HaveXvfbRun()) GTEST_SKIP() << "no DISPLAY and no xvfb-run";         \
      ASSERT_EQ(::cantoss::testing::RerunUnderXvfb(), 0) << "the run under xvfb-run failed (its output is above)"; \
      return;                                                                                       \
    }                                                                                               \
  } while (false)

bool HaveDisplay();
bool HaveXvfbRun();
// Runs this test binary again under xvfb-run with only the current test selected; returns
// its exit status. Leak checking is off in that run: the display and GL libraries (D-Bus,
// Mesa) keep allocations for the life of the process that a sanitizer build would report as
// ours; the headless tests check our own code for leaks.
int RerunUnderXvfb();

struct Pixel {
  int r, g, b;
};

// A read-back frame, RGBA8, top row first.
class Picture {
 public:
  Picture(std::vector<uint8_t> rgba, int w, int h) : _rgba(std::move(rgba)), _w(w), _h(h) {}
  // x, y in screen pixels from the bottom-left (the renderer's and the UI's space).
  Pixel At(float x, float y) const;
  // The share of the pixels in a screen rect for which pred holds.
  template <class Pred>
  float Share(const Rect& r, Pred pred) const {
    int hits = 0, all = 0;
    for (float y = r.yMin(); y < r.yMax(); y += 1)
      for (float x = r.xMin(); x < r.xMax(); x += 1, ++all) hits += pred(At(x, y)) ? 1 : 0;
    return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
  }
  int width() const { return _w; }
  int height() const { return _h; }

 private:
  std::vector<uint8_t> _rgba;
  int _w, _h;
};

// Each channel within tolerance, with both colours in the failure message.
::testing::AssertionResult Near(Pixel p, Pixel want, int tolerance);

}  // namespace cantoss::testing
