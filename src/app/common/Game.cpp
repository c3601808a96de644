#include "app/common/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/common/Autoplay.h"
#include "app/common/BackButton.h"
#include "app/common/InputBridge.h"
#include "app/common/Monkey.h"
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

// Saves the window's frame drawn last (before Present); false, said on stderr, when it fails.
bool SaveFrame(render::Window& window, const std::string& path, int64_t frame) {
  if (std::string e = window.SaveScreenshot(path); !e.empty()) {
    std::fprintf(stderr, "cantoss: screenshot not saved: %s\n", e.c_str());
    Debug::LogError("Screenshot not saved: " + e);
    return false;
  }
  std::printf("cantoss: screenshot of frame %lld saved to %s\n", static_cast<long long>(frame), path.c_str());
  return true;
}

// The bot plays the match scene: headless on the virtual clock as fast as the machine goes,
// or in the window at the frame rate (--frames N then ends the run, --screenshot saves it).
int RunAutoplayMode(Engine& engine, render::Window* window, const Options& o) {
  AutoplaySettings settings;
  settings.matches = o.matches;
  settings.seed = o.seed.value_or(1);
  settings.reportPath = o.report;
  int ran = 0;
  bool screenshotFailed = false;
  if (window != nullptr) {
    // The result shows for two and a half seconds of the scene's three.
    settings.framesAfterEnd = 150;
    settings.stepFrame = [&] {
      if (Application::quitRequested() || (o.frames && ran >= *o.frames) || !window->PumpEvents()) return false;
      engine.Step();
      ++ran;
      if (!o.screenshot.empty() && o.frames && ran == *o.frames) screenshotFailed = !SaveFrame(*window, o.screenshot, ran);
      window->Present();
      window->LimitFrameRate();
      return true;
    };
  } else if (o.frames) {
    settings.stepFrame = [&] {
      if (Application::quitRequested() || ran >= *o.frames) return false;
      engine.Step();
      ++ran;
      return true;
    };
  }
  std::string error;
  const AutoplayReport report = RunAutoplay(engine, settings, error);
  int won = 0, lost = 0, tied = 0;
  for (const AutoplayMatch& m : report.matches) {
    won += m.outcome == "won" ? 1 : 0;
    lost += m.outcome == "lost" ? 1 : 0;
    tied += m.outcome == "tied" ? 1 : 0;
  }
  std::printf("cantoss: autoplay finished %zu of %d matches (%d won, %d lost, %d tied), %lld frames in %.3f s\n",
              report.matches.size(), o.matches, won, lost, tied, static_cast<long long>(report.frames),
              report.wallSeconds);
  int code = 0;
  if (!o.report.empty()) {
    std::ofstream out(o.report, std::ios::binary | std::ios::trunc);
    out << report.ToJson();
    out.close();
    if (!out) {
      std::fprintf(stderr, "cantoss: cannot write the report to %s\n", o.report.c_str());
      code = 1;
    }
  }
  if (!error.empty()) {
    std::fprintf(stderr, "cantoss: autoplay: %s\n", error.c_str());
    code = 1;
  }
  return screenshotFailed ? 1 : code;
}

// Random fingers on the game from its first scene, headless on the virtual clock or in the
// window in real time; the watchdog's verdict is the exit code.
int RunMonkeyMode(Engine& engine, render::Window* window, const Options& o) {
  MonkeySettings settings;
  settings.seconds = *o.monkey;
  settings.seed = o.seed.value_or(1);
  settings.firstScene = kFirstScene;
  settings.pressBack = [&engine] { PressBack(engine); };
  int64_t ran = 0;
  double delta = 1.0 / 60.0;
  if (window != nullptr) {
    settings.realTime = true;
    window->SetBackHandler(settings.pressBack);
    settings.stepFrame = [&] {
      if ((o.frames && ran >= *o.frames) || !window->PumpEvents()) return false;
      engine.Step(static_cast<float>(delta));
      ++ran;
      window->Present();
      delta = window->LimitFrameRate();
      return true;
    };
  } else if (o.frames) {
    settings.stepFrame = [&] {
      if (ran >= *o.frames) return false;
      engine.Step();
      ++ran;
      return true;
    };
  }
  const MonkeyReport report = RunMonkey(engine, settings);
  bool screenshotFailed = false;
  if (window != nullptr) {
    window->SetBackHandler({});
    // Only the run knows which frame was its last, once it is over: the picture is of one
    // more frame, without fingers, of the game as the run left it (stuck, too).
    if (!o.screenshot.empty()) {
      engine.Step(static_cast<float>(delta));
      screenshotFailed = !SaveFrame(*window, o.screenshot, ++ran);
      window->Present();
    }
  }
  std::printf("cantoss: %s%s\n", report.Summary().c_str(), report.quit ? "; the game asked to close" : "");
  if (!report.stuck.empty()) {
    std::fprintf(stderr, "cantoss: monkey: stuck: %s\n", report.stuck.c_str());
    return 1;
  }
  return screenshotFailed ? 1 : 0;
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
  if (o.autoplay) {
    const int code = RunAutoplayMode(engine, window.get(), o);
    DisconnectPointerInput();
    Settings::Close();
    return code;
  }
  const std::string scene = o.scene.empty() ? kFirstScene : o.scene;
  if (std::string e = engine.LoadSceneNow(scene); !e.empty()) {
    std::fprintf(stderr, "cantoss: %s\n", e.c_str());
    return 1;
  }
  std::printf("cantoss: scene '%s' loaded (%zu objects)\n", scene.c_str(), engine.objects().size());

  int code = 0;
  if (o.monkey) {
    code = RunMonkeyMode(engine, window.get(), o);
  } else if (o.headless) {
    code = RunHeadless(engine, o);
  } else {
    render::HostOptions host;
    host.frames = o.frames.value_or(-1);
    host.screenshot = o.screenshot;
    // A screenshot run is a picture of a known frame: the virtual clock makes it the same
    // picture on every run.
    host.fixedStep = !o.screenshot.empty();
    window->SetBackHandler([&engine] { PressBack(engine); });
    code = render::RunWindowLoop(engine, *window, host);
    window->SetBackHandler({});
  }
  DisconnectPointerInput();
  Settings::Close();
  return code;
}

}  // namespace cantoss::app
