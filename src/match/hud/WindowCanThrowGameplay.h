#pragma once
// WindowCanThrowGameplay: the match's window. It holds both sides' HUDs (wealth and thrown
// cans), the player's retry button and the can's speed read-out; the match controller
// drives all of it (_gameplayWindow->PlayerGameHud->EnableCanThrowImage(i),
// DisplayPlayerHud(), HideHudGroups(), ...).
//
// The HUDs are faded through their own canvas groups, inside the window's group:
//   DisplayPlayerHud / DisplayEnemyHud  cross-fade: that HUD to 1, the other to 0 together
//   DisplayBothHud                      both to 1
//   HideHudGroups                       both to 0, without stopping a running cross-fade
// Every fade takes transparencyTweenDuration seconds of scaled time and starts from the
// opacity the group has when it begins, so a cross-fade that replaces another (killed
// where it stands) goes on smoothly from there. Fades run in the tween phase of the frame
// after the call.
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui/windows/WindowBase.h"

namespace cantoss {

class GameplayHud;
class SpeedMagnitudeDisplay;
}  // namespace cantoss

namespace cantoss::ui {
class Button;
}  // namespace cantoss::ui

namespace cantoss {

class WindowCanThrowGameplay : public WindowBase {
 public:
  Ref<SpeedMagnitudeDisplay> speedMagnitudeDisplay;
  Ref<GameplayHud> PlayerGameHud;
  Ref<GameplayHud> EnemyGameHud;
  // Its click raises onRetryThrow. Shown only during the player's turn: hidden when the
  // window opens, then shown and hidden by the controller (SetRetryButtonShown).
  Ref<ui::Button> retryThrowButton;
  // Seconds of every HUD fade.
  float transparencyTweenDuration = 0.25f;
  // The retry button was clicked: the match controller listens and retries the player's
  // throw (only acted on during the player's turn). An event, since the controller drives
  // this window and the window cannot know it.
  Event<> onRetryThrow;

  // The plain opening, then both HUDs back to money 0 and no lit cans, then both HUDs at
  // opacity 0 at once: the window opens with its HUDs invisible, and the retry button hidden.
  void Open() override;
  void RestartWindow();
  void HideHudGroups();
  void DisplayPlayerHud();
  void DisplayEnemyHud();
  void DisplayBothHud();
  // Shows or hides the retry button's object.
  void SetRetryButtonShown(bool shown);

 public:
  // Initialises the tweens and wires the retry button.
  void Awake() override;

 private:
  void CrossFade(GameplayHud* shown, GameplayHud* other, float otherAlpha);
  void OnRetryPressed();

  // The cross-fade running, if any (an inactive handle otherwise).
  tween::Sequence _activeFadeSequence;
};

}  // namespace cantoss
