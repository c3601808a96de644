/*
 * Tracks the phase of a match in static flags and tells the scene's listeners about each change.
 * StartGameLoop and StarGamePlay open a phase, PlayerWon closes it and raises the stored level on
 * a win, and LoadNextLevel hands the choice of scene to MiniGamesData.
 */
#include "economy/loop/GameManager.h"

#include "economy/loop/MiniGamesData.h"
#include "match/levels/LevelsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"

namespace cantoss {

namespace {

// Holds a Ref across the wait and asks it again afterwards, so a manager destroyed in the meantime
// fires nothing.
Routine FireAfterStart(Ref<GameManager> self) {
  co_await WaitForEndOfFrame();
  if (GameManager* gm = self.get()) gm->OnAfterStart.Invoke();
}

}  // namespace

void GameManager::ResetFlags() {
  _gameLoopStarted = false;
  _gamePlayStarted = false;
  _gamePlayEnded = false;
}

void GameManager::Awake() { OnAwake.Invoke(); }

void GameManager::Start() {
  OnStart.Invoke();
  StartCoroutine(FireAfterStart(Ref<GameManager>(this)));
}

// The flags are set before the listeners run, so a listener that reads them sees the new phase.
// Clearing _gamePlayEnded lets the next result count.
void GameManager::StartGameLoop() {
  _gamePlayStarted = false;
  _gameLoopStarted = true;
  _gamePlayEnded = false;
  OnGameLoopStart.Invoke();
  Debug::LogVerbose("Starting game loop");
}

void GameManager::StarGamePlay() {
  _gameLoopStarted = false;
  _gamePlayEnded = false;
  _gamePlayStarted = true;
  OnGamePlayStart.Invoke();
}

// Only notifies. The ended flag belongs to PlayerWon, so a result that arrives after this call
// still counts.
void GameManager::EndGamePlay() { OnGamePlayEnd.Invoke(); }

void GameManager::PlayerWon(bool won) {
  if (_gamePlayEnded) return;
  // Set before the events, so a listener that calls PlayerWon again returns at once and cannot
  // raise the level twice.
  _gamePlayEnded = true;
  Debug::LogVerbose("Ending Game");
  if (won) {
    if (LevelsManager* levels = LevelsManager::Instance()) {
      // The level goes up before OnPlayerWon fires, so its listeners already read the new one.
      levels->IncreaseLevel();
    } else {
      // A win must not be lost to a scene that forgot its levels manager.
      Debug::LogError("GameManager: the scene has no LevelsManager; the stored level is raised without one");
      LevelsManager::SetCurrentLevel(LevelsManager::NextLevel(LevelsManager::CurrentLevel()));
    }
    OnPlayerWon.Invoke();
  } else {
    OnPlayerLose.Invoke();
  }
}

void GameManager::LoadNextLevel() {
  MiniGamesData* data = MiniGamesData::Instance();
  if (data == nullptr) {
    Debug::LogError("GameManager: no Mini Games Data to choose the next scene from (" +
                    std::string(MiniGamesData::kAssetPath) + ")");
    return;
  }
  // Asks for a run of one game.
  data->StartNewLevel(1);
}

void GameManager::Restart() { LoadNextLevel(); }

CANTOSS_TYPE(GameManager) {
  t.Base<Component>();
  t.Field("OnAwake", &GameManager::OnAwake);
  t.Field("OnStart", &GameManager::OnStart);
  t.Field("OnAfterStart", &GameManager::OnAfterStart);
  t.Field("OnGameLoopStart", &GameManager::OnGameLoopStart);
  t.Field("OnGamePlayStart", &GameManager::OnGamePlayStart);
  t.Field("OnGamePlayEnd", &GameManager::OnGamePlayEnd);
  t.Field("OnPlayerWon", &GameManager::OnPlayerWon);
  t.Field("OnPlayerLose", &GameManager::OnPlayerLose);
  t.Method("StartGameLoop", &GameManager::StartGameLoop);
  t.Method("StarGamePlay", &GameManager::StarGamePlay);
  t.Method("EndGamePlay", &GameManager::EndGamePlay);
  t.Method("PlayerWon", &GameManager::PlayerWon);
  t.Method("LoadNextLevel", &GameManager::LoadNextLevel);
  t.Method("Restart", &GameManager::Restart);
}

}  // namespace cantoss
