#pragma once
// The autoplay bot: plays whole matches on the player's side through synthetic fingers
// (the input path a person's finger takes) and reports how each went. The first match is
// played in the scene of the settings; after each result the bot clicks it away as a player
// would, and the next match is played in the scene the game loop loads for the player's
// level (the report names it).
//
// Setup: prizes are dragged one by one from the box into free slots, in a seeded random
// order. Turns: the bot pulls back from the can, aiming at a tape whose prize is still
// standing, with seeded random error in direction and power. The opponent is the game's own.
//
// Match k (0-based) runs with seed `seed + k`, for the engine's random draws and the bot's
// own; with the virtual clock of a headless run, the same seeds give the same report (apart
// from its wallSeconds). A match that has not ended after frameCap frames is reported as an
// error and the run goes on with the next one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cantoss {
class Engine;
}

namespace cantoss::app {

struct AutoplaySettings {
  int matches = 1;
  uint32_t seed = 1;
  // Frames (1/60 s each) a match may take before it counts as stuck: ten minutes.
  int frameCap = 60 * 60 * 10;
  std::string scene = "match";
  std::string reportPath;  // "" writes no report
  bool printLines = true;  // one line per throw and per match on stdout
  // Frames the scene runs on after a match's outcome before the next match loads, so that a
  // watcher sees the result, the payout and its coins (the window); not counted in the
  // match's frames. Under the scene's own end delay, or the scene reloads itself first.
  int framesAfterEnd = 0;
  // Frames the run waits at most, after the outcome, for both rewards tables to drop and
  // count up their totals (also not counted in the match's frames). Under the scene's end
  // delay too.
  int framesForTables = 200;
  // Runs one frame; false ends the whole run (the window closed, the frame budget is spent).
  // Empty: Engine::Step on the virtual clock.
  std::function<bool()> stepFrame;
};

struct AutoplayMatch {
  uint32_t seed = 0;
  // The scene the match was played in.
  std::string scene;
  int level = 0;
  // The player's level ("CurrentLevel") once the result is in: one more after a win.
  int levelAfter = 0;
  std::string outcome;  // "won", "lost", "tied", or "error"
  std::string error;    // why, for "error"
  int32_t playerWealth = 0, enemyWealth = 0;
  int32_t playerThrows = 0, enemyThrows = 0, maxThrowCount = 0;
  std::vector<int32_t> placed, wonByPlayer, wonByEnemy;
  int64_t frames = 0;
  // The player's stored balance when the match ended (after a win's payout); -1 without a
  // CurrencyController in the scene.
  int64_t balance = -1;
  // What each side's rewards table's total label shows once its drop has concluded and
  // counted up (or when the run stops waiting for it); -1 without a table or a number.
  int64_t playerTable = -1, enemyTable = -1;
};

// One popup the bot met: its name (the title's localization tag) and when it showed and
// finished closing, in game seconds since the run began (-1: its scene went first).
struct AutoplayPopup {
  std::string title;
  double opened = 0, closed = -1;
};

struct AutoplayReport {
  std::vector<AutoplayMatch> matches;
  std::vector<AutoplayPopup> popups;
  int64_t frames = 0;
  double wallSeconds = 0;
  // The report as JSON text (matches, popups, frames, wallSeconds).
  std::string ToJson() const;
};

// Plays settings.matches matches on engine; the report comes back filled even when some
// matches failed. error is set when a match could not be played (stuck, or the scene did
// not load). A run that stepFrame ended early keeps the matches it finished.
AutoplayReport RunAutoplay(Engine& engine, const AutoplaySettings& settings, std::string& error);

}  // namespace cantoss::app
