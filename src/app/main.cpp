// cantoss: the can-throwing table duel.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/CommandLine.h"
#include "app/common/Game.h"

// Parses the arguments after the program name and returns what RunGame returns; a command line
// that does not parse exits with 2, a help request with 0, both without starting the game.
int main(int argc, char** argv) {
  std::string error;
  const auto options = cantoss::app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "cantoss: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(cantoss::app::UsageText(), stdout);
    return 0;
  }
  return cantoss::app::RunGame(*options);
}
