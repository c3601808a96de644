#include "app/common/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/common/InputBridge.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Window.h"
#include "platform/settings/Settings.h"

namespace cantoss::app {

namespace {

// Where everything the player keeps lives; created on first start.
bool PrepareDataFolder(const Options& o) {
  if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(Application::persistentDataPath(), ec);
  if (ec) {
    std::fprintf(stderr, "cantoss: cannot create the data folder %s: %s\n", Application::persistentDataPath().c_str(),
                 ec.message().c_str());
    return false;
  }
  SetLogFile(Application::persistentDataPath() + "/cantoss.log");
  return true;
}

int RunHeadless(Engine& engine, const Options& o) {
  const auto start = std::chrono::steady_clock::now();
  const int frames = o.frames.value_or(600);
  int ran = 0;
  for (; ran < frames && !Application::quitRequested(); ++ran) engine.Step();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("cantoss: ran %d frames of scene '%s' (%.2f s of game time, %zu objects) in %.3f s\n", ran,
              engine.activeScene().name().c_str(), engine.clock().time, engine.objects().size(), wall);
  return 0;
}

}  // namespace

int RunGame(const Options& o) {
  Application::SetHeadless(o.headless);
  if (!o.assetsDir.empty()) Application::SetAssetsPath(o.assetsDir);
  if (o.verbose) SetLogThreshold(LogLevel::Debug);
  if (!PrepareDataFolder(o)) return 1;
  if (std::string e = Settings::OpenInDataFolder(); !e.empty()) {
    // The game still runs on settings kept in memory; the reason is in the log.
    Debug::LogError(e);
  }

  if (o.headless && !o.screenshot.empty()) {
    std::fprintf(stderr, "cantoss: --screenshot needs the window; leave out --headless\n");
    return 2;
  }
  // The window comes before the engine: cameras and the UI read the screen size when they
  // wake, and the audio device opens with the first sound. Declared first, it also closes
  // after the engine has gone.
  std::unique_ptr<render::Window> window;
  if (!o.headless) {
    render::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    std::string error;
    window = render::Window::Open(wo, error);
    if (!window) {
      std::fprintf(stderr, "cantoss: %s (use --headless to play without a window)\n", error.c_str());
      return 1;
    }
  }

  EngineOptions engineOptions;
  engineOptions.seed = o.seed;
  Engine engine(engineOptions);
  ConnectPointerInput();
  const std::string scene = o.scene.empty() ? kFirstScene : o.scene;
  if (std::string e = engine.LoadSceneNow(scene); !e.empty()) {
    std::fprintf(stderr, "cantoss: %s\n", e.c_str());
    return 1;
  }
  std::printf("cantoss: scene '%s' loaded (%zu objects)\n", scene.c_str(), engine.objects().size());

  int code = 0;
  if (o.headless) {
    code = RunHeadless(engine, o);
  } else {
    render::HostOptions host;
    host.frames = o.frames.value_or(-1);
    host.screenshot = o.screenshot;
    // A screenshot run is a picture of a known frame: the virtual clock makes it the same
    // picture on every run.
    host.fixedStep = !o.screenshot.empty();
    code = render::RunWindowLoop(engine, *window, host);
  }
  DisconnectPointerInput();
  Settings::Close();
  return code;
}

}  // namespace cantoss::app
