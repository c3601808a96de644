#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, the frame loop's event
// pump, presentation, the frame-rate limiter and screenshots. One window at a time; while it
// is open RenderSystem draws into it and Screen reports its size.
//
// SDL, epoxy and GL live in the display module (libcantoss_display.so), opened the first
// time a window or a sound device is wanted: a headless run never maps them. This class is
// the part every caller sees; the module makes the SDL window behind it.
//
//   std::string error;
//   auto window = render::Window::Open({}, error);       // nullptr + error without a display
//   render::RunWindowLoop(engine, *window, {.frames = 120, .screenshot = "shot.png"});
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Viewport.h"

namespace cantoss {
class Engine;
}

namespace cantoss::render {

namespace detail {
class RenderBackend;
}

struct WindowOptions {
  std::string title = "cantoss";
  int width = 540;   // window size in screen units (portrait by default)
  int height = 960;
  bool resizable = true;
  // Width over height of the picture, shown whole and centred with bars around it; 0 draws
  // over the whole window whatever its shape.
  float aspect = kPortraitAspect;
  bool vsync = true;
  bool hidden = false;  // no window on the desktop (tests); drawing still works
};

class Window {
 public:
  // Opens the window and its GL context; nullptr, with the reason in error, when there is no
  // display, no OpenGL 3.3, or the display module is missing or broken.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  // The open window, or nullptr.
  static Window* Current();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the pending window events: pointer events go to PointerEvents::Dispatch in
  // picture pixels (a press in the bars starts nothing), resizes update Screen. Returns false
  // once the window was asked to close (the close button, or the Escape key, the phone's back
  // button, when no back handler is set).
  virtual bool PumpEvents() = 0;
  // What the Escape key (the phone's back button) does instead of closing the window; it
  // runs inside PumpEvents, before the frame's step. Empty: Escape closes the window.
  void SetBackHandler(std::function<void()> handler) { _onBack = std::move(handler); }
  // Asked when the window's close button is pressed, inside PumpEvents: true keeps the
  // window open (the game asks first). Empty: the window closes.
  void SetCloseHandler(std::function<bool()> handler) { _onClose = std::move(handler); }
  bool closeRequested() const { return _closeRequested; }
  void RequestClose() { _closeRequested = true; }

  // Shows the drawn frame.
  void Present();
  // Sleeps what is left of the frame at Application::targetFrameRate() (60 when it is -1 or
  // 0); returns the real seconds since the previous call (the frame's delta).
  double LimitFrameRate();

  // Drawable size in pixels.
  int width() const;
  int height() const;
  virtual void DrawableSize(int& width, int& height) const = 0;
  // Where the picture sits in the drawable, as of the last resize.
  const ViewportRect& viewport() const { return _viewport; }

  // The picture drawn last (call before Present; the viewport only, without bars), RGBA8,
  // top row first. False when the read
  // fails.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // ReadPixels written as a PNG; returns "" or the reason it failed.
  std::string SaveScreenshot(const std::string& path) const;

  detail::RenderBackend& backend() { return *_backend; }

 protected:
  Window() = default;
  // Shows the back buffer (after the picture was copied into it).
  virtual void SwapBuffers() = 0;
  // Fits the viewport to the drawable as it is now and tells Screen.
  void UpdateViewport();
  // Starts the frame-rate limiter's count at the window's opening.
  void StartFrameClock();

  std::unique_ptr<detail::RenderBackend> _backend;  // made and destroyed while the GL context is current
  bool _closeRequested = false;
  float _aspect = kPortraitAspect;
  ViewportRect _viewport;
  std::function<void()> _onBack;
  std::function<bool()> _onClose;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point _due{};   // when the next frame may start
  Clock::time_point _last{};  // when the previous frame started
};

// Writes RGBA8 pixels (top row first) as a PNG; returns "" or the reason it failed.
std::string WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

struct HostOptions {
  int frames = -1;          // stop after this many frames; -1 runs until the window closes
  std::string screenshot;   // written after the last frame when frames > 0
  // Step the engine's virtual 1/60 s frame instead of the real frame time: the same pictures
  // on every run (screenshots, tests). The frame rate is still limited unless unlimited.
  bool fixedStep = false;
  bool unlimited = false;   // skip the frame-rate limiter (tests)
};

// The window's frame loop: pump events, step the engine, present, limit the frame rate,
// until the window closes, Application::Quit() is asked for, or the frames have run.
// Returns the process exit code: 0, or 1 when the screenshot could not be written.
int RunWindowLoop(Engine& engine, Window& window, const HostOptions& options);

// The screenshot of a window run, shared by every loop that drives a window: saves the frame
// drawn last (call it before Present) and says so on stdout; false, with the reason on stderr
// and in the log, when it cannot be written.
bool SaveFrame(Window& window, const std::string& path, int64_t frame);
// Says on stderr that a run ended after `ran` frames, before the frame a screenshot was
// asked for: the picture does not exist.
void ReportFrameNotReached(int64_t ran, int64_t wanted);

}  // namespace cantoss::render
