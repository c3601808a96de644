#pragma once
// The game loop's scene component: three flags that outlive every scene (the loop started,
// gameplay started, gameplay ended), the notification lists designers wire in each scene,
// and the turn from a match result to a level increase and the next scene.
//
// Scene wiring and ActionCallMethod reach "StartGameLoop", "StarGamePlay" (spelled so),
// "EndGamePlay", "PlayerWon" (bool), "LoadNextLevel" and "Restart".
//
// A result counts once: the first PlayerWon after a loop or gameplay start sets
// GamePlayEnded, and every later one is ignored until the next start. Main thread only.
#include "platform/engine/Event.h"
#include "services/LazySingleton.h"

namespace cantoss {

class GameManager : public LazySingleton<GameManager> {
 public:
  Event<> OnAwake;
  Event<> OnStart;
  // The end of the first frame, once every object of the scene has started.
  Event<> OnAfterStart;
  Event<> OnGameLoopStart;
  Event<> OnGamePlayStart;
  Event<> OnGamePlayEnd;
  Event<> OnPlayerWon;
  Event<> OnPlayerLose;

  static bool GameLoopStarted() { return _gameLoopStarted; }
  static bool GamePlayStarted() { return _gamePlayStarted; }
  static bool GamePlayEnded() { return _gamePlayEnded; }
  // Back to idle, as at the start of the process (tests).
  static void ResetFlags();

  void StartGameLoop();
  void StarGamePlay();
  void EndGamePlay();
  // won raises the level through the scene's LevelsManager (without one, the stored level
  // itself, with an error in the log); the level is left alone otherwise.
  void PlayerWon(bool won);
  // The next scene of the sequence for the player's level, behind the fade.
  void LoadNextLevel();
  void Restart();

  void Awake() override;
  void Start() override;

 private:
  static inline bool _gameLoopStarted = false;
  static inline bool _gamePlayStarted = false;
  static inline bool _gamePlayEnded = false;
};

}  // namespace cantoss
