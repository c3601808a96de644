/*
 * Holds the part of the window that does not depend on the display module: opening it, fitting the
 * picture, pacing frames and reading them back. Open records the single current window and the
 * destructor clears it, while drawing and swapping go through the backend and the module's
 * overrides.
 */
#include "platform/render/Window.h"

#include <thread>

#include "platform/engine/Application.h"
#include "platform/render/Screen.h"
#include "platform/render/DisplayModule.h"
#include "platform/render/detail/FrameData.h"

namespace cantoss::render {

namespace {
// Not an owner: the caller of Open holds the window.
Window* gCurrent = nullptr;
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (gCurrent != nullptr) {
    error = "a window is already open";
    return nullptr;
  }
  const detail::DisplayModule* display = detail::LoadDisplayModule(error);
  if (display == nullptr) return nullptr;
  std::unique_ptr<Window> w = display->openWindow(options, error);
  if (!w) return nullptr;
  // Without this the first delta would be counted from the clock's epoch.
  w->StartFrameClock();
  gCurrent = w.get();
  return w;
}

Window* Window::Current() { return gCurrent; }

// The module's window has let go of its GL objects, its context and its SDL window by now.
Window::~Window() {
  // A window destroyed before Open recorded it must not clear another's entry.
  if (gCurrent == this) gCurrent = nullptr;
  Screen::Reset();
}

int Window::width() const {
  int w = 0, h = 0;
  DrawableSize(w, h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  DrawableSize(w, h);
  return h;
}

void Window::UpdateViewport() {
  int dw = 0, dh = 0;
  DrawableSize(dw, dh);
  _viewport = FitViewport(dw, dh, _aspect);
  // Screen gets the fitted size, so bars are left out of it.
  Screen::SetSize(_viewport.width, _viewport.height);
}

void Window::StartFrameClock() { _last = _due = Clock::now(); }

void Window::Present() {
  int dw = 0, dh = 0;
  DrawableSize(dw, dh);
  // The backend has to put the picture into the back buffer before the swap shows it.
  _backend->Present(dw, dh, _viewport);
  SwapBuffers();
}

double Window::LimitFrameRate() {
  const int target = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
  // Advancing from the previous due time, not from now, keeps small oversleeps from adding up: at
  // 60 frames a second, waking 2 ms late leaves about 14.7 ms until the next.
  _due += period;
  auto now = Clock::now();
  if (now < _due) {
    std::this_thread::sleep_until(_due);
    now = Clock::now();
  } else if (now - _due > period) {
    // Far behind (a stall, a breakpoint): start counting afresh instead of racing to catch up.
    _due = now;
  }
  // Measured after the sleep, so the delta covers the whole frame, including any stall.
  const double delta = std::chrono::duration<double>(now - _last).count();
  _last = now;
  return delta;
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  return _backend->ReadPixels(rgba, width, height);
}

std::string Window::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return "the frame could not be read back from the GPU";
  return WritePng(path, rgba, w, h);
}

}  // namespace cantoss::render
