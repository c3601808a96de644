#pragma once
// Runs one of the built programs as a child process (no shell) and collects what it printed.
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

}  // namespace cantoss::testing
