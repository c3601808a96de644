#pragma once
// The command line of the cantoss program. Parsing is strict: an unknown option, a missing
// value or a value that is not a number where one is needed is an error that says so.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cantoss::app {

struct Options {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  std::optional<int> frames;        // --frames N: run N frames, then exit
  int matches = 1;                  // --matches N (autoplay)
  std::optional<uint32_t> seed;     // --seed S
  std::string scene;                // --scene NAME (default: the game's first scene)
  std::string dataDir;              // --data-dir DIR
  std::string assetsDir;            // --assets DIR
  std::string report;               // --report FILE (autoplay JSON report)
  std::string screenshot;           // --screenshot FILE.png (after the last frame)
  int width = 540, height = 960;    // --size WxH of the window
  bool verbose = false;             // --verbose: debug-level log lines on stderr
  // --monkey SECONDS: random fingers for that long (game seconds headless, real seconds in
  // the window) while a watchdog checks that the game keeps going.
  std::optional<double> monkey;
};

// Parses argv[1..]; on error returns nullopt and sets error to a one-line reason.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace cantoss::app
