#include "platform/render/Window.h"

#include <SDL.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/render/PointerEvents.h"
#include "platform/render/Screen.h"
#include "platform/render/detail/FrameData.h"

namespace cantoss::render {

namespace {
Window* gCurrent = nullptr;
using Clock = std::chrono::steady_clock;
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  Clock::time_point due{};   // when the next frame may start
  Clock::time_point last{};  // when the previous frame started
  bool mouseDown = false;
  std::map<SDL_FingerID, int> fingers;  // SDL's touch ids to ours (1, 2, ...)

  void Drawable(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }

  Vector2 FromWindow(int x, int y, const ViewportRect& viewport) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    Drawable(dw, dh);
    return WindowToViewport(Vector2(float(x), float(y)), ww, wh, dw, dh, viewport);
  }
  Vector2 FromTouch(float x, float y, const ViewportRect& viewport) const {
    int dw = 1, dh = 1;
    Drawable(dw, dh);
    return TouchToViewport(Vector2(x, y), dw, dh, viewport);
  }
  int FingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers.find(id); it != fingers.end()) return it->second;
    if (!create) return -1;
    int n = 1;
    for (bool used = true; used; ++n) {
      used = false;
      for (const auto& [sdl, ours] : fingers) used = used || ours == n;
      if (!used) break;
    }
    fingers.emplace(id, n);
    return n;
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (gCurrent != nullptr) {
    error = "a window is already open";
    return nullptr;
  }
  // Touch and mouse stay apart: a touch is not also reported as the mouse, nor the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  std::unique_ptr<Window> w(new Window());
  w->_impl = std::make_unique<Impl>();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  const int width = options.width > 0 ? options.width : 540;
  const int height = options.height > 0 ? options.height : 960;
  w->_impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags);
  if (w->_impl->window == nullptr) {
    error = std::string("the window could not be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->_impl->gl = SDL_GL_CreateContext(w->_impl->window);
  if (w->_impl->gl == nullptr) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(w->_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->_impl->window, w->_impl->gl);
  // Without vsync (or where the driver refuses it) the frame limiter keeps the pace.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    Debug::LogVerbose(std::string("Window: no vsync (") + SDL_GetError() + "); the frame limiter keeps the rate");
  }
  w->_backend = detail::CreateGlBackend(error);
  if (!w->_backend) {
    SDL_GL_DeleteContext(w->_impl->gl);
    SDL_DestroyWindow(w->_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->_aspect = options.aspect;
  w->UpdateViewport();
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->_impl->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    Screen::SetDpi(ddpi);
  }
  w->_impl->last = w->_impl->due = Clock::now();
  gCurrent = w.get();
  return w;
}

Window* Window::Current() { return gCurrent; }

Window::~Window() {
  if (gCurrent == this) gCurrent = nullptr;
  if (!_impl) return;
  // GL objects go while their context is still current.
  if (_impl->gl != nullptr) SDL_GL_MakeCurrent(_impl->window, _impl->gl);
  _backend.reset();
  if (_impl->gl != nullptr) SDL_GL_DeleteContext(_impl->gl);
  if (_impl->window != nullptr) SDL_DestroyWindow(_impl->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  Screen::Reset();
}

int Window::width() const {
  int w = 0, h = 0;
  _impl->Drawable(w, h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  _impl->Drawable(w, h);
  return h;
}

void Window::UpdateViewport() {
  int dw = 0, dh = 0;
  _impl->Drawable(dw, dh);
  _viewport = FitViewport(dw, dh, _aspect);
  Screen::SetSize(_viewport.width, _viewport.height);
}

bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    PointerEvent p;
    p.time = double(e.common.timestamp) / 1000.0;
    switch (e.type) {
      case SDL_QUIT:
        _closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          UpdateViewport();
        }
        break;
      case SDL_KEYDOWN:
        if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && e.key.repeat == 0) {
          if (_onBack) {
            _onBack();
          } else {
            _closeRequested = true;
          }
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        p.position = _impl->FromWindow(e.button.x, e.button.y, _viewport);
        // A press in the bars touches nothing; its release is not reported either. A drag
        // that started in the picture goes on being reported while it crosses the bars.
        if (down && !_viewport.Contains(p.position)) break;
        if (!down && !_impl->mouseDown) break;
        _impl->mouseDown = down;
        p.phase = down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up;
        p.fingerId = 0;
        p.isMouse = true;
        p.pressed = down;
        PointerEvents::Dispatch(p);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        p.phase = PointerEvent::Phase::Move;
        p.fingerId = 0;
        p.isMouse = true;
        p.pressed = _impl->mouseDown;
        p.position = _impl->FromWindow(e.motion.x, e.motion.y, _viewport);
        PointerEvents::Dispatch(p);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        p.position = _impl->FromTouch(e.tfinger.x, e.tfinger.y, _viewport);
        const bool inside = _viewport.Contains(p.position);
        const int id = _impl->FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN && inside);
        // A move or lift of a finger that went down before the window saw it, or in the bars.
        if (id < 0) break;
        p.phase = e.type == SDL_FINGERDOWN   ? PointerEvent::Phase::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                           : PointerEvent::Phase::Move;
        p.fingerId = id;
        p.isMouse = false;
        p.pressed = e.type != SDL_FINGERUP;
        if (e.type == SDL_FINGERUP) _impl->fingers.erase(e.tfinger.fingerId);
        PointerEvents::Dispatch(p);
        break;
      }
      default:
        break;
    }
  }
  return !_closeRequested;
}

void Window::Present() {
  int dw = 0, dh = 0;
  _impl->Drawable(dw, dh);
  _backend->Present(dw, dh, _viewport);
  SDL_GL_SwapWindow(_impl->window);
}

double Window::LimitFrameRate() {
  const int target = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
  _impl->due += period;
  auto now = Clock::now();
  if (now < _impl->due) {
    std::this_thread::sleep_until(_impl->due);
    now = Clock::now();
  } else if (now - _impl->due > period) {
    // Far behind (a stall, a breakpoint): start counting afresh instead of racing to catch up.
    _impl->due = now;
  }
  const double delta = std::chrono::duration<double>(now - _impl->last).count();
  _impl->last = now;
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
