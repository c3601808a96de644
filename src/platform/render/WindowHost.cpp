/*
 * Steps the engine frame by frame against a window and turns the outcome into an exit code. Each
 * pass pumps events, steps, saves the picture if this is the last wanted frame, then presents and
 * paces. A screenshot needs a frame limit above zero; a failed save or a run that ends before that
 * frame returns 1, other endings 0.
 */
#include <cstdio>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Window.h"

namespace cantoss::render {

bool SaveFrame(Window& window, const std::string& path, int64_t frame) {
  if (std::string e = window.SaveScreenshot(path); !e.empty()) {
    std::fprintf(stderr, "cantoss: screenshot not saved: %s\n", e.c_str());
    Debug::LogError("Screenshot not saved: " + e);
    return false;
  }
  std::printf("cantoss: screenshot of frame %lld saved to %s\n", static_cast<long long>(frame), path.c_str());
  return true;
}

void ReportFrameNotReached(int64_t ran, int64_t wanted) {
  std::fprintf(stderr, "cantoss: screenshot not saved: the run ended after %lld frames, before frame %lld\n",
               static_cast<long long>(ran), static_cast<long long>(wanted));
}

int RunWindowLoop(Engine& engine, Window& window, const HostOptions& options) {
  int ran = 0;
  // No frame has been timed yet, so the first step assumes a 60th of a second.
  double delta = 1.0 / 60.0;
  // A negative limit means no limit; zero runs no frame at all.
  while (!Application::quitRequested() && (options.frames < 0 || ran < options.frames)) {
    if (!window.PumpEvents()) break;
    if (options.fixedStep) {
      engine.Step();
    } else {
      engine.Step(static_cast<float>(delta));
    }
    ++ran;
    // Read back before the swap: the back buffer is undefined afterwards on some drivers
    // (our picture lives offscreen, but the order costs nothing).
    if (!options.screenshot.empty() && options.frames > 0 && ran == options.frames &&
        !SaveFrame(window, options.screenshot, ran)) {
      window.Present();
      return 1;
    }
    window.Present();
    if (!options.unlimited) delta = window.LimitFrameRate();
  }
  if (!options.screenshot.empty() && options.frames > 0 && ran < options.frames) {
    // Closed before the frame came.
    ReportFrameNotReached(ran, options.frames);
    return 1;
  }
  return 0;
}

}  // namespace cantoss::render
