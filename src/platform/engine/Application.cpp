/*
 * Keeps the process-wide settings in one State object behind plain getters and setters. The object
 * is built on the first call to any of them, which is when the environment is read for the default
 * paths; later changes to the environment have no effect. Nothing here locks.
 */
#include "platform/engine/Application.h"

#include <cstdlib>
#include <utility>

#ifndef CANTOSS_DEFAULT_ASSET_DIR
#define CANTOSS_DEFAULT_ASSET_DIR "assets"
#endif

namespace cantoss::Application {

namespace {

std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::string(xdg) + "/cantoss";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/share/cantoss";
  }
  return ".cantoss";
}

std::string DefaultAssetsPath() {
  if (const char* env = std::getenv("CANTOSS_ASSETS"); env != nullptr && *env != '\0') return env;
  return CANTOSS_DEFAULT_ASSET_DIR;
}

// Keeps a lone slash, so the root folder stays valid: /data// becomes /data, but / stays /.
std::string TrimSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

struct State {
  std::string dataPath = DefaultDataPath();
  std::string assetsPath = DefaultAssetsPath();
  int targetFrameRate = -1;
  bool headless = false;
  bool quitting = false;
  bool quitRequested = false;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

// The reference points into the shared state, so a held one shows the new text after
// SetPersistentDataPath.
const std::string& persistentDataPath() { return S().dataPath; }
void SetPersistentDataPath(std::string path) { S().dataPath = TrimSlash(std::move(path)); }
const std::string& assetsPath() { return S().assetsPath; }
void SetAssetsPath(std::string path) { S().assetsPath = TrimSlash(std::move(path)); }
int targetFrameRate() { return S().targetFrameRate; }
void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool isHeadless() { return S().headless; }
void SetHeadless(bool headless) { S().headless = headless; }
bool isQuitting() { return S().quitting; }
void SetQuitting(bool quitting) { S().quitting = quitting; }
// Only raises a flag that the frame loop has to poll through quitRequested; isQuitting does not
// change until SetQuitting is called.
void Quit() { S().quitRequested = true; }
bool quitRequested() { return S().quitRequested; }
void ClearQuitRequest() { S().quitRequested = false; }

}  // namespace cantoss::Application
