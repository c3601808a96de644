#pragma once
// Process-wide facts of the running game: where its data and assets live, whether it has a
// window, the target frame rate, and the quitting flag.
#include <string>

namespace cantoss::Application {

// The data folder: stored settings, the save file, logs. $XDG_DATA_HOME/cantoss, else
// ~/.local/share/cantoss, unless --data-dir named another. Never ends with a slash.
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);

// The folder holding scenes, templates and data assets (assets/ of the source tree by default).
const std::string& assetsPath();
void SetAssetsPath(std::string path);

// Frames per second the window host aims for; -1 means the platform default (60 here).
int targetFrameRate();
void SetTargetFrameRate(int fps);

bool isHeadless();
void SetHeadless(bool headless);

// Set once the program has begun to shut down; components being destroyed then may skip
// work that only matters to a running game (named-event unsubscription, for one).
bool isQuitting();
void SetQuitting(bool quitting);

// Asks the host to end the frame loop after the current frame.
void Quit();
bool quitRequested();
void ClearQuitRequest();

}  // namespace cantoss::Application
