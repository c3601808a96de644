#include "platform/render/Screen.h"

namespace cantoss::render::Screen {
namespace {
int gWidth = kHeadlessWidth;
int gHeight = kHeadlessHeight;
float gDpi = kHeadlessDpi;
}  // namespace

int width() { return gWidth; }
int height() { return gHeight; }
float dpi() { return gDpi; }

void SetSize(int w, int h) {
  // A minimised window reports 0 x 0; keep at least one pixel so aspect ratios stay finite.
  gWidth = w > 0 ? w : 1;
  gHeight = h > 0 ? h : 1;
}
void SetDpi(float d) { gDpi = d > 0 ? d : kHeadlessDpi; }
void Reset() {
  gWidth = kHeadlessWidth;
  gHeight = kHeadlessHeight;
  gDpi = kHeadlessDpi;
}

}  // namespace cantoss::render::Screen
