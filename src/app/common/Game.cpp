#include "app/common/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/common/Autoplay.h"
#include "app/common/BackButton.h"
#include "app/common/DataFolder.h"
#include "app/common/InputBridge.h"
#include "app/common/Monkey.h"
#include "app/common/SaveNotice.h"
#include "economy/save/PlayerData.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Window.h"
#include "platform/settings/Settings.h"

namespace cantoss::app {

namespace {

// Exit status of a headless run whose data folder another copy of the game holds.
constexpr int kExitDataFolderInUse = 3;

// Where everything the player keeps lives; created on first start. Returns 0 to go on, or the
// exit status. A second copy of the game on the same folder plays on in the window without
// saving (the banner says so); headless there is nobody to tell, so it stops.
int PrepareDataFolder(const Options& o, DataFolder& data) {
  if (std::string e = data.Prepare(o); !e.empty()) {
    std::fprintf(stderr, "cantoss: %s\n", e.c_str());
    return 1;
  }
  if (data.temporary()) {
    std::printf("cantoss: %s without --data-dir: playing in the temporary data folder %s, "
                "removed at exit (pass --data-dir DIR to keep its progress)\n",
                o.monkey ? "monkey" : "headless autoplay", data.path().c_str());
  }
  if (data.heldElsewhere()) {
    std::fprintf(stderr, "cantoss: the data folder %s is in use by another copy of the game (%s)%s\n",
                 data.path().c_str(), data.heldBy().c_str(),
                 o.headless ? "; close it or pass another --data-dir"
                            : "; this copy plays on without saving anything");
    if (o.headless) return kExitDataFolderInUse;
    return 0;  // its log stays on standard error: the log file is the other copy's
  }
  SetLogFile(Application::persistentDataPath() + "/cantoss.log");
  return 0;
}

// The stored settings and the save file: read-only for a second copy of the game, whose
// changes would otherwise overwrite the first one's.
void OpenStoredSettings(const DataFolder& data) {
  if (data.heldElsewhere()) {
    const std::string reason = "another copy of the game (" + data.heldBy() + ") is using this data folder";
    settings::Settings::OpenReadOnly(Application::persistentDataPath() + "/settings.db", reason);
    PlayerData::RefuseSaves(reason);
    return;
  }
  // On failure the game still runs on settings kept in memory, saved once the file allows;
  // the reason is in the log and on the banner.
  settings::Settings::OpenInDataFolder();
}

// The banner that says when progress is not being saved, over every scene.
void AddSaveNotice(Engine& engine, const DataFolder& data) {
  SaveNotice& notice = engine.GetSystem<SaveNotice>();
  if (data.heldElsewhere()) notice.SetHeldElsewhere(data.heldBy());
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
    // The result shows for two and a half seconds of the scene's three and a half.
    settings.framesAfterEnd = 150;
    settings.stepFrame = [&] {
      if (Application::quitRequested() || (o.frames && ran >= *o.frames) || !window->PumpEvents()) return false;
      engine.Step();
      ++ran;
      if (!o.screenshot.empty() && o.frames && ran == *o.frames) {
        screenshotFailed = !render::SaveFrame(*window, o.screenshot, ran);
      }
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
  if (window != nullptr && !o.screenshot.empty() && o.frames && ran < *o.frames) {
    // The matches were over before the frame came.
    render::ReportFrameNotReached(ran, *o.frames);
    screenshotFailed = true;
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
      screenshotFailed = !render::SaveFrame(*window, o.screenshot, ++ran);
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
  if (o.headless && !o.screenshot.empty()) {
    // Refused before the data folder is prepared: a wrong command line touches nothing.
    std::fprintf(stderr, "cantoss: --screenshot needs the window; leave out --headless\n");
    return 2;
  }
  Application::SetHeadless(o.headless);
  if (!o.assetsDir.empty()) Application::SetAssetsPath(o.assetsDir);
  if (o.verbose) SetLogThreshold(LogLevel::Debug);
  DataFolder data;  // outlives the settings, closed below
  if (const int code = PrepareDataFolder(o, data); code != 0) return code;
  OpenStoredSettings(data);
  // Analytics events stay on the machine, in a capped file beside the settings; a second copy
  // of the game on the folder writes none, as it saves nothing.
  if (!data.heldElsewhere()) {
    analytics::AnalyticsService::SetReceiver(std::make_shared<analytics::NdjsonFileReceiver>(
        Application::persistentDataPath() + "/" + analytics::NdjsonFileReceiver::kFileName));
  }
  // Whichever way the run ends, what the settings keep in memory gets its last try, after
  // the engine (declared below, so gone first) has made its last changes.
  struct CloseSettings {
    ~CloseSettings() { settings::Settings::Close(); }
  } closeSettings;

  // The window comes before the engine: cameras and the UI read the screen size when they
  // wake, and the audio device opens with the first sound. Declared first, it also closes
  // after the engine has gone.
  std::unique_ptr<render::Window> window;
  if (!o.headless) {
    // Web pages open in the desktop's browser; headless, the null opener only records them.
    device::SetUrlOpener(std::make_unique<device::XdgOpenUrlOpener>());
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
  AddSaveNotice(engine, data);
  ConnectPointerInput();
  if (o.autoplay) {
    const int code = RunAutoplayMode(engine, window.get(), o);
    DisconnectPointerInput();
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
    window->SetCloseHandler([&engine] { return PressClose(engine); });
    code = render::RunWindowLoop(engine, *window, host);
    window->SetBackHandler({});
    window->SetCloseHandler({});
  }
  DisconnectPointerInput();
  return code;
}

}  // namespace cantoss::app
