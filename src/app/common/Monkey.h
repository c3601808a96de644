#pragma once
// The monkey: seeded random fingers on the running game, and a watchdog that checks the
// game keeps going under them.
//
// The fingers go through the window's own pointer path (render::PointerEvents, the way the
// mouse does), so the UI and touch selection see them as they see a person: random taps and
// drags anywhere, presses on whatever buttons and toggles the scene shows (PLAY, retry, the
// sound switch), prizes dragged into slots or off the table, pulls on the can in any
// direction and strength, a second finger now and then, and the back button (Escape) away
// from the start screen, where it would close the game and end the run.
//
// The watchdog calls the run stuck when
//   - no frame has finished for kFrameStallSeconds of real time (a frame that never ends:
//     a thread outside the frame loop sees it, says so and ends the process with 1);
//   - game time has stood still for kTimeStillSeconds of unscaled time;
//   - a scene's state graph has stayed in one state for kStateBoundSeconds of game time;
//   - a match has run for kMatchBoundSeconds of game time without an outcome.
// The bounds are generous: the monkey plays badly, and the game waits for the player in
// setup and on the player's turn.
//
// A headless run on the virtual clock is repeatable for a given seed.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace cantoss {
class Engine;
}

namespace cantoss::app {

inline constexpr double kFrameStallSeconds = 30.0;
inline constexpr double kTimeStillSeconds = 10.0;
inline constexpr double kStateBoundSeconds = 180.0;
inline constexpr double kMatchBoundSeconds = 600.0;

struct MonkeySettings {
  double seconds = 60;  // of game time, or of real time with realTime
  bool realTime = false;
  uint32_t seed = 1;
  // The scene on which Escape is not pressed (it closes the game there).
  std::string firstScene = "start";
  // Runs one frame; false ends the run early (the window closed). Empty: Engine::Step.
  std::function<bool()> stepFrame;
  // What the back button does; empty: the monkey does not press it.
  std::function<void()> pressBack;
  // One line per scene load and per match outcome on stdout.
  bool printLines = true;
};

struct MonkeyReport {
  int64_t frames = 0;
  double gameSeconds = 0, realSeconds = 0;
  // What the fingers did.
  int taps = 0, drags = 0, buttonPresses = 0, prizeDrags = 0, canPulls = 0, secondFingers = 0, backPresses = 0;
  // What the game did.
  std::map<std::string, int> sceneLoads;
  int stateChanges = 0;
  int won = 0, lost = 0, tied = 0;
  bool quit = false;  // the game asked to close (the run ends early; not stuck)
  std::string stuck;  // why the watchdog stopped the run; "" when it did not

  // The summary line ("monkey ran ...").
  std::string Summary() const;
};

MonkeyReport RunMonkey(Engine& engine, const MonkeySettings& settings);

}  // namespace cantoss::app
