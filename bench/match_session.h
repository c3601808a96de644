#pragma once
// The match scene played headless by the autoplay bot, the way `cantoss --headless
// --autoplay` plays it (same scene file, stored settings in a fresh data folder, the bot's
// synthetic finger), with every frame sorted by what the match is doing before it is stepped:
//
//   setup    prizes are still being placed (and the frames before: the first frame's wake-up)
//   rolling  a can has been released and has not come to rest
//   resting  the can lies still and waits its reviveWaitTime, or has just been put back
//   waiting  the rest of a turn: cameras blending, characters walking to their markers,
//            the player's aim, the opponent's delay before its throw
//
// rolling + resting are the frames of one throw, from the release to the can put back: the
// same kind of frames the raw-Bullet can loop of physics3d_bullet_baseline.cpp plays.
// A frame is "steady" when the match's state (turn, rolling, thrown, held by the launcher,
// turn over, throws made, characters on their markers, both wealths) reads the same after
// the step as before it, and it is not the match's last frame (the outcome): nothing
// began or ended in it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/common/Autoplay.h"
#include "app/common/InputBridge.h"
#include "match/can/Throwable.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/launcher/CanArrowThrower.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/settings/Settings.h"

namespace match_session {

enum class Phase { Setup, Rolling, Resting, Waiting };
constexpr int kPhases = 4;
inline const char* PhaseName(Phase p) {
  switch (p) {
    case Phase::Setup: return "setup";
    case Phase::Rolling: return "rolling";
    case Phase::Resting: return "resting";
    case Phase::Waiting: return "waiting";
  }
  return "?";
}

// What the match is doing, read between frames.
struct MatchState {
  Phase phase = Phase::Setup;
  bool playerTurn = false, rolling = false, thrown = false, held = false, turnOver = false;
  int throws = 0, markersReached = 0;
  int32_t playerWealth = 0, enemyWealth = 0;
  bool operator==(const MatchState&) const = default;
};

inline MatchState ReadState() {
  MatchState s;
  // The frame that loads the next match (the game loop asked for it behind its fade) is the
  // first of that match's setup, as a scene loaded between frames would be.
  if (cantoss::Engine::Current().sceneLoadPending()) return s;
  cantoss::CanThrowGameManager* gm = cantoss::CanThrowGameManager::Instance();
  if (gm == nullptr) return s;
  cantoss::Throwable* can = gm->startingThrowable.get();
  cantoss::CanArrowThrower* thrower = gm->thrower.get();
  s.playerTurn = gm->IsPlayerTurn();
  s.rolling = gm->IsCanRolling();
  s.thrown = can != nullptr && can->IsThrown();
  s.held = thrower != nullptr && thrower->IsProvided();
  s.throws = gm->playerThrowCount() + gm->enemyThrowCount();
  s.turnOver = gm->ShouldTransitionToNextTurn();
  s.markersReached = gm->characterMarkerReachCount();
  s.playerWealth = gm->playerWealth();
  s.enemyWealth = gm->enemyWealth();
  if (!gm->HasConcludedRewardsSetup()) {
    s.phase = Phase::Setup;
  } else if (s.rolling) {
    s.phase = Phase::Rolling;
  } else if (s.thrown) {
    s.phase = Phase::Resting;
  } else {
    s.phase = Phase::Waiting;
  }
  return s;
}

// The process-wide state a headless run sets up before its engine: no window, the source
// tree's assets, stored settings in a fresh folder. Once per process.
inline void PrepareHeadlessProcess() {
  static bool done = false;
  if (done) return;
  done = true;
  cantoss::Application::SetHeadless(true);
  cantoss::Application::SetAssetsPath(CANTOSS_SOURCE_DIR "/assets");
  char folder[] = "/tmp/cantoss-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  cantoss::Application::SetPersistentDataPath(folder);
  cantoss::SetLogFile(std::string(folder) + "/cantoss.log");
  if (std::string e = cantoss::settings::Settings::OpenInDataFolder(); !e.empty()) std::fprintf(stderr, "%s\n", e.c_str());
}

// Plays `matches` autoplay matches from `seed` on a fresh engine; before every frame the
// state is read, then `frame(state, engine)` must step the engine once (it is free to
// bracket the step). Returns the frames played, or -1 (and prints why) when a match failed.
inline int64_t PlayMatches(int matches, uint32_t seed,
                           const std::function<void(const MatchState&, cantoss::Engine&)>& frame) {
  PrepareHeadlessProcess();
  cantoss::EngineOptions options;
  options.seed = seed;
  cantoss::Engine engine(options);
  cantoss::app::ConnectPointerInput();
  cantoss::app::AutoplaySettings settings;
  settings.matches = matches;
  settings.seed = seed;
  settings.printLines = false;
  settings.stepFrame = [&] {
    frame(ReadState(), engine);
    return true;
  };
  std::string error;
  const cantoss::app::AutoplayReport report = cantoss::app::RunAutoplay(engine, settings, error);
  cantoss::app::DisconnectPointerInput();
  if (!error.empty()) {
    std::fprintf(stderr, "autoplay: %s\n", error.c_str());
    return -1;
  }
  return report.frames;
}

}  // namespace match_session
