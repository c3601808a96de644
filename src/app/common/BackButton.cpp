#include "app/common/BackButton.h"

#include "app/common/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace cantoss::app {

void PressBack(Engine& engine) {
  if (engine.sceneLoadPending()) return;
  if (engine.activeScene().name() == kFirstScene) {
    Debug::LogVerbose("Back pressed on the start screen: the game closes");
    Application::Quit();
    return;
  }
  Debug::LogVerbose("Back pressed in scene '" + engine.activeScene().name() + "': back to the start screen");
  engine.RequestSceneLoad(kFirstScene);
}

}  // namespace cantoss::app
