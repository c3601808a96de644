#pragma once
// The centre of a match scene: the score state of the duel (both sides' wealth, the wealth
// still on the table, prizes left, throws made), the wiring of the table's parts, camera
// and HUD switches on request, and the end of the match. It runs no turn loop of its own:
// the match's state graph calls its operations when states are entered and left, and reads
// its flags in transition conditions. Reached by other match components as Instance().
#include <cstdint>
#include <string>
#include <vector>

#include "match/levels/LevelsData.h"
#include "platform/engine/Event.h"
#include "platform/math/Math.h"
#include "services/LazySingleton.h"

namespace cantoss {

class CanArrowThrower;
class Prize;
class RewardsTable;
class TapeBump;
class Throwable;
class ThrowableReviveSpot;
class WindowCanThrowGameplay;
namespace camera {
class VirtualCamera;
}
namespace touch {
class FingerSelectable;
class FingerSelector;
class TouchPlane;
}  // namespace touch

class CanThrowGameManager : public LazySingleton<CanThrowGameManager> {
 public:
  // --- designer-set references ---
  Ref<touch::TouchPlane> OverTablePlane;  // prizes are dragged along it
  std::vector<Ref<TapeBump>> tapes;       // in table order
  Ref<CanArrowThrower> thrower;
  Ref<ThrowableReviveSpot> reviveSpot;
  Ref<RewardsTable> playerRewardTable, enemyRewardTable;
  bool rewardOnlySubscribeMode = false;
  Ref<camera::VirtualCamera> playerGameplayCamera, canFollow, adversaryCamera;
  Ref<Throwable> startingThrowable;
  Ref<camera::VirtualCamera> setupCamera;
  std::vector<Ref<GameObject>> ArrowCanObjects;
  Ref<touch::FingerSelector> SelectArrowByFinger;
  std::vector<Ref<GameObject>> RewardPlacementObjects;
  bool allowEarlyExit = false;
  Ref<touch::FingerSelector> selectPrizeByFinger;
  std::string characterReachMarkerEvent = "onCharacterReachMarker";
  std::string playerTurnThrowEventName, enemyTurnThrowEventName;
  Ref<LevelsData> levelsData;
  // Seconds of scaled time between the can stopping and its reset.
  float reviveWaitTime = 0.85f;
  int32_t maxThrowCount = 5;
  // Seconds of real time before the enemy throws.
  float timeUntilEnemyThrow = 1.0f;

  // Invoked when both characters stand on their markers (the flow states add and remove).
  Event<> OnCharactersReachMarkers;
  Event<> onGameTied, onGameOverLost, onGameCompleteWon, onGameplayComplete;

  // --- operations for the flow states and scene wiring ---
  void ResetMarkerReachCount();
  void SetTouchArrowActive(bool state);
  void SetRewardPlacementActive(bool state);
  void ResetThrowArrowSize();
  void DisplaySetupCamera();
  void DisplayGameplayCamera();
  void DisplayWaitingCamera();
  void RetryPlayerThrow();
  void DisplayPlayerHud();
  void DisplayEnemyHud();
  void DisplayBothHuds();
  bool CheckEarlyPlayerGameOver();
  bool CheckEarlyEnemyGameOver();
  void EvaluateGameOver();
  void BeginEnemyPlayLogic();

  bool IsPlayerTurn() const { return _isPlayerTurn; }
  void SetIsPlayerTurn(bool v) { _isPlayerTurn = v; }
  bool ShouldTransitionToNextTurn() const { return _shouldTransitionToNextTurn; }
  void SetShouldTransitionToNextTurn(bool v) { _shouldTransitionToNextTurn = v; }
  bool HasConcludedRewardsSetup() const { return _hasConcludedRewardsSetup; }
  bool IsCanRolling() const { return _isCanRolling; }

  // --- the score state, read by the HUD, the autoplay report and tests ---
  int32_t playerWealth() const { return _playerWealth; }
  int32_t enemyWealth() const { return _enemyWealth; }
  int32_t wealthOnTableLeft() const { return _wealthOnTableLeft; }
  int32_t rewardsLeftCount() const { return _rewardsLeftCount; }
  int32_t playerThrowCount() const { return _playerThrowCount; }
  int32_t enemyThrowCount() const { return _enemyThrowCount; }
  int32_t rewardsPopulatedCount() const { return _rewardsPopulatedCount; }
  Throwable* currentThrowable() const { return _currentThrowable.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Event handlers (public so scene wiring and tests reach them).
  void OnObjectSelectionEvent(touch::FingerSelectable* selectable);
  void OnDeselectedEvent(touch::FingerSelectable* selectable);
  void OnRewardPopulated(int32_t prizeValue);
  void OnReleased();
  void OnPrizeCollected(Prize* prize);
  void OnRewardCollected(int32_t prizeValue);
  void OnCharacterReachMarker(GameObject* sender);
  void ResetCan();

 private:
  Routine ReviveAfterStop();
  void ResetFollowCamera();
  bool PlayHasEnded(bool countEnemyThrows);

  Ref<Throwable> _currentThrowable;
  Ref<WindowCanThrowGameplay> _gameplayWindow;
  bool _hasSelectedItem = false;
  int32_t _rewardsLeftCount = INT32_MIN;
  int32_t _playerThrowCount = 0, _enemyThrowCount = 0;
  int32_t _playerWealth = 0, _enemyWealth = 0;
  int32_t _wealthOnTableLeft = 0;
  int32_t _rewardsPopulatedCount = 0;
  int32_t _characterMarkerReachCount = 0;
  const LevelsData::Data* _levelData = nullptr;  // this match's level, chosen at first run
  Quaternion _canFolllowCameraInitialRotation;
  Vector3 _canFollowCameraInitialPosition;
  bool _hasUnlockAvailable = false;
  bool _hasConcludedRewardsSetup = false;
  bool _shouldTransitionToNextTurn = false;
  bool _isCanRolling = false;
  bool _isPlayerTurn = true;
  uint64_t _markerSubscription = 0;
};

}  // namespace cantoss
