#include <cstdio>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Window.h"

namespace cantoss::render {

int RunWindowLoop(Engine& engine, Window& window, const HostOptions& options) {
  int ran = 0;
  double delta = 1.0 / 60.0;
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
    if (!options.screenshot.empty() && options.frames > 0 && ran == options.frames) {
      if (std::string e = window.SaveScreenshot(options.screenshot); !e.empty()) {
        std::fprintf(stderr, "cantoss: screenshot not saved: %s\n", e.c_str());
        Debug::LogError("Screenshot not saved: " + e);
        window.Present();
        return 1;
      }
      std::printf("cantoss: screenshot of frame %d saved to %s\n", ran, options.screenshot.c_str());
    }
    window.Present();
    if (!options.unlimited) delta = window.LimitFrameRate();
  }
  if (!options.screenshot.empty() && options.frames > 0 && ran < options.frames) {
    // Closed before the frame came: the picture asked for does not exist.
    std::fprintf(stderr, "cantoss: screenshot not saved: the run ended after %d frames, before frame %d\n", ran,
                 options.frames);
    return 1;
  }
  return 0;
}

}  // namespace cantoss::render
