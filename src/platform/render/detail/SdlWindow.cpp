// The SDL window behind render::Window, with its OpenGL 3.3 core context and event pump.
// Built into the display module only, so that SDL is mapped once a window opens.
#include <SDL.h>

#include <map>

#include "platform/engine/Log.h"
#include "platform/render/PointerEvents.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/render/DisplayModule.h"
#include "platform/render/detail/FrameData.h"

namespace cantoss::render::detail {

namespace {

class SdlWindow final : public Window {
 public:
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~SdlWindow() override;
  bool PumpEvents() override;
  void DrawableSize(int& w, int& h) const override { SDL_GL_GetDrawableSize(window, &w, &h); }

 protected:
  void SwapBuffers() override { SDL_GL_SwapWindow(window); }

 private:
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool mouseDown = false;
  std::map<SDL_FingerID, int> fingers;  // SDL's touch ids to ours (1, 2, ...)

  Vector2 FromWindow(int x, int y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    DrawableSize(dw, dh);
    return WindowToViewport(Vector2(float(x), float(y)), ww, wh, dw, dh, _viewport);
  }
  Vector2 FromTouch(float x, float y) const {
    int dw = 1, dh = 1;
    DrawableSize(dw, dh);
    return TouchToViewport(Vector2(x, y), dw, dh, _viewport);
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

std::unique_ptr<Window> SdlWindow::Open(const WindowOptions& options, std::string& error) {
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

  // From here on the window's destructor undoes whatever was made, the subsystem included.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  const int width = options.width > 0 ? options.width : 540;
  const int height = options.height > 0 ? options.height : 960;
  w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
  if (w->window == nullptr) {
    error = std::string("the window could not be opened: ") + SDL_GetError();
    return nullptr;
  }
  w->gl = SDL_GL_CreateContext(w->window);
  if (w->gl == nullptr) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window, w->gl);
  // Without vsync (or where the driver refuses it) the frame limiter keeps the pace.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    Debug::LogVerbose(std::string("Window: no vsync (") + SDL_GetError() + "); the frame limiter keeps the rate");
  }
  w->_backend = CreateGlBackend(error);
  if (!w->_backend) return nullptr;
  w->_aspect = options.aspect;
  w->UpdateViewport();
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    Screen::SetDpi(ddpi);
  }
  return w;
}

SdlWindow::~SdlWindow() {
  // GL objects go while their context is still current.
  if (gl != nullptr) SDL_GL_MakeCurrent(window, gl);
  _backend.reset();
  if (gl != nullptr) SDL_GL_DeleteContext(gl);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PumpEvents() {
  SDL_Event e;
  // The close button sends a window-close and then a quit event: one press, asked once.
  bool closePressed = false;
  while (SDL_PollEvent(&e)) {
    PointerEvent p;
    p.time = double(e.common.timestamp) / 1000.0;
    switch (e.type) {
      case SDL_QUIT:
        closePressed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closePressed = true;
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
        p.position = FromWindow(e.button.x, e.button.y);
        // A press in the bars touches nothing; its release is not reported either. A drag
        // that started in the picture goes on being reported while it crosses the bars.
        if (down && !_viewport.Contains(p.position)) break;
        if (!down && !mouseDown) break;
        mouseDown = down;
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
        p.pressed = mouseDown;
        p.position = FromWindow(e.motion.x, e.motion.y);
        PointerEvents::Dispatch(p);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        p.position = FromTouch(e.tfinger.x, e.tfinger.y);
        const bool inside = _viewport.Contains(p.position);
        const int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN && inside);
        // A move or lift of a finger that went down before the window saw it, or in the bars.
        if (id < 0) break;
        p.phase = e.type == SDL_FINGERDOWN   ? PointerEvent::Phase::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                           : PointerEvent::Phase::Move;
        p.fingerId = id;
        p.isMouse = false;
        p.pressed = e.type != SDL_FINGERUP;
        if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
        PointerEvents::Dispatch(p);
        break;
      }
      default:
        break;
    }
  }
  if (closePressed && (!_onClose || !_onClose())) _closeRequested = true;
  return !_closeRequested;
}

}  // namespace

std::unique_ptr<Window> OpenSdlWindow(const WindowOptions& options, std::string& error) {
  return SdlWindow::Open(options, error);
}

}  // namespace cantoss::render::detail
