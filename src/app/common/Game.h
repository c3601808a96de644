#pragma once
// Boots the game from parsed options: data folder, log file, stored settings, the engine
// and the first scene, then runs the frame loop headless or in the window.
#include "app/common/CommandLine.h"

namespace cantoss::app {

// The scene the game starts in when --scene does not name one.
inline constexpr const char* kFirstScene = "start";

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace cantoss::app
