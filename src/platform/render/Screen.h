#pragma once
// The size of the picture the game draws: the window's drawable size in pixels when a window
// is open, else the headless phone screen of 1080 x 1920. Cameras, the 2D canvas and pointer
// positions all use these pixels (origin bottom-left, y up).
namespace cantoss::render::Screen {

inline constexpr int kHeadlessWidth = 1080;
inline constexpr int kHeadlessHeight = 1920;
// A 1080 x 1920 phone of 5 inches diagonal.
inline constexpr float kHeadlessDpi = 441.0f;

int width();
int height();
// Dots per inch of the display; the headless value when the display does not say.
float dpi();

// The window host sets these when it opens and on every resize; tests may set them.
void SetSize(int width, int height);
void SetDpi(float dpi);
// Back to the headless screen.
void Reset();

}  // namespace cantoss::render::Screen
