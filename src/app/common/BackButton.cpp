/*
 * Turns a back or close press into a question shown in the match, a load of the start scene, or
 * the end of the game. Both functions look at the engine's pending load and active scene first,
 * then at the shared LeaveMatchPopup instance. PressBack quits by itself, while PressClose leaves
 * the closing to its caller by returning false.
 */
#include "app/common/BackButton.h"

#include "app/common/Game.h"
#include "match/controller/LeaveMatchPopup.h"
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
  if (LeaveMatchPopup* leave = LeaveMatchPopup::Instance()) {
    const LeaveMatchPopup::Answer answer = leave->PressBack();
    // NoPopup falls through to the scene load below, just as a scene without an instance does.
    if (answer != LeaveMatchPopup::Answer::NoPopup) {
      Debug::LogVerbose(answer == LeaveMatchPopup::Answer::Asked ? "Back pressed in a match: asking whether to leave"
                                                                 : "Back pressed again: the question is taken back");
      return;
    }
  }
  Debug::LogVerbose("Back pressed in scene '" + engine.activeScene().name() + "': back to the start screen");
  engine.RequestSceneLoad(kFirstScene);
}

bool PressClose(Engine& engine) {
  if (engine.sceneLoadPending() || engine.activeScene().name() == kFirstScene) return false;
  LeaveMatchPopup* leave = LeaveMatchPopup::Instance();
  if (leave == nullptr || leave->IsAsking()) return false;
  if (!leave->Ask()) return false;
  Debug::LogVerbose("Close pressed in a match: asking whether to leave first");
  return true;
}

}  // namespace cantoss::app
