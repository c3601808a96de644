#pragma once
// Runs one of the built programs as a child process (no shell) and collects what it printed.
#include <cstdint>
#include <string>
#include <vector>

namespace cantoss::testing {

struct ProcessResult {
  int exitCode = -1;   // the exit status, or 128 + signal when it died of one
  std::string out;
  std::string err;
};

// program is "cantoss" or "cantoss-tool", found in CANTOSS_BIN_DIR.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds = 120);
std::string ProgramPath(const std::string& program);

// One headless autoplay run of the game in a fresh data folder (the level starts at 0 every
// time): what it printed, and the text of its --report file ("" when it wrote none).
struct AutoplayRun {
  ProcessResult process;
  std::string report;
};
AutoplayRun RunAutoplay(uint32_t seed, int matches, int timeoutSeconds = 600);

}  // namespace cantoss::testing
