#pragma once
// The centre of a match scene: the score state of the duel (both sides' wealth, the wealth
// still on the table, prizes left, throws made), the wiring of the table's parts, camera
// and HUD switches on request, and the end of the match. It runs no turn loop of its own:
// the match's state graph calls its operations when states are entered and left, and reads
// its flags in transition conditions. Reached by other match components as Instance().
//
// One turn, as the graph drives it:
//   IsPlayerTurn set, camera and HUD chosen
//   -> both characters on their markers (the named event characterReachMarkerEvent, twice):
//      OnCharactersReachMarkers (the graph unlocks the player's can or BeginEnemyPlayLogic)
//   -> the launcher releases the can: OnReleased (IsCanRolling, throw counted, HUD can lit,
//      the side's throw event dispatched)
//   -> the can rests (a slot volume may pay its prize out meanwhile): after reviveWaitTime
//      seconds ResetCan; a can that fell off the table is revived and reset at once
//   -> ResetCan: ShouldTransitionToNextTurn, the graph runs the end test of that side.
// Wealth and counters are plain 32-bit integers with no overflow checks: they wrap around.
#include <cstdint>
#include <string>
#include <vector>

#include "match/levels/LevelsData.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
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
  // --- designer-set references (scene data); those in PascalCase are read by others ---
  Ref<touch::TouchPlane> OverTablePlane;  // prizes are dragged along it
  std::vector<Ref<TapeBump>> tapes;       // in table order
  Ref<CanArrowThrower> thrower;           // shared by both sides
  Ref<ThrowableReviveSpot> reviveSpot;
  Ref<RewardsTable> playerRewardTable, enemyRewardTable;
  // true: the tapes' value events are listened to (won prizes stay where they are, no
  // rewards table gets them); false: their prize events.
  bool rewardOnlySubscribeMode = false;
  // The player's aiming view, the view following a player's thrown can, the view of the
  // opponent's turn.
  Ref<camera::VirtualCamera> playerGameplayCamera, canFollow, adversaryCamera;
  Ref<Throwable> startingThrowable;  // the match's one can
  Ref<camera::VirtualCamera> setupCamera;
  // The aiming arrow's objects.
  std::vector<Ref<GameObject>> ArrowCanObjects;
  // Lets the player grab the can; switched by activating its object.
  Ref<touch::FingerSelector> SelectArrowByFinger;
  // Objects that enable placing prizes by touch.
  std::vector<Ref<GameObject>> RewardPlacementObjects;
  // Ends play as soon as the enemy can no longer reach the player's wealth.
  bool allowEarlyExit = false;
  // The selector with which the player picks prizes up during setup.
  Ref<touch::FingerSelector> selectPrizeByFinger;
  // Named event counted by OnCharacterReachMarker (its sender is ignored).
  std::string characterReachMarkerEvent = "onCharacterReachMarker";
  // Named events dispatched, with this object as sender, when each side's can is released.
  std::string playerTurnThrowEventName, enemyTurnThrowEventName;
  Ref<LevelsData> levelsData;
  // Seconds of scaled time between the can stopping and its reset.
  float reviveWaitTime = 0.85f;
  // Throws per side (scene data; the gameplay HUD has five can images).
  int32_t maxThrowCount = 5;
  // Seconds of real time before the enemy throws (unaffected by the time scale).
  float timeUntilEnemyThrow = 1.0f;
  // Seconds of scaled time a thrown can may roll without coming to rest; then the throw is
  // ended as if the can had left the table (and a warning logged). 0: no limit.
  float rollTimeLimit = 20.0f;

  // Invoked when both characters stand on their markers (the flow states add and remove).
  Event<> OnCharactersReachMarkers;
  // onGameplayComplete: play has ended; then, from EvaluateGameOver, exactly one of the
  // other three.
  Event<> onGameTied, onGameOverLost, onGameCompleteWon, onGameplayComplete;

  // --- operations for the flow states and scene wiring (main thread) ---
  void ResetMarkerReachCount();
  void SetTouchArrowActive(bool state);
  void SetRewardPlacementActive(bool state);
  // The aiming arrow shrinks to zero length.
  void ResetThrowArrowSize();
  void DisplaySetupCamera();
  void DisplayGameplayCamera();
  void DisplayWaitingCamera();
  // The retry button: the can back at its start point, during the player's turn only; a
  // throw still rolling ends there, as a fall off the table would end it (the can is spent
  // and the turn is over).
  void RetryPlayerThrow();
  void DisplayPlayerHud();
  void DisplayEnemyHud();
  void DisplayBothHuds();
  // End tests, run after the can of that side has been reset. True: play has ended and
  // onGameplayComplete was raised; false: ShouldTransitionToNextTurn is set.
  bool CheckEarlyPlayerGameOver();
  bool CheckEarlyEnemyGameOver();
  // Tie, loss or win, once play has ended; each call raises its outcome.
  void EvaluateGameOver();
  // The enemy throws after timeUntilEnemyThrow seconds of real time.
  void BeginEnemyPlayLogic();
  // Setup is over with the prizes placed so far: they are what play is for, and the
  // unplaced ones shrink away. Run when the level's slot count is filled, and by the prize
  // setup guard when the prizes left can fill no more slots.
  void ConcludeRewardsSetup();

  bool IsPlayerTurn() const { return _isPlayerTurn; }
  // Also shows the HUD's retry button for the player's turn and hides it for the enemy's
  // (the reset that ends the player's turn hides it too).
  void SetIsPlayerTurn(bool v);
  // The current turn is over; read and cleared by the flow states.
  bool ShouldTransitionToNextTurn() const { return _shouldTransitionToNextTurn; }
  void SetShouldTransitionToNextTurn(bool v) { _shouldTransitionToNextTurn = v; }
  bool HasConcludedRewardsSetup() const { return _hasConcludedRewardsSetup; }
  // Between a release and the can's rest (or reset).
  bool IsCanRolling() const { return _isCanRolling; }

  // --- the score state, read by the HUD, the autoplay report and tests ---
  int32_t playerWealth() const { return _playerWealth; }
  int32_t enemyWealth() const { return _enemyWealth; }
  int32_t wealthOnTableLeft() const { return _wealthOnTableLeft; }
  // INT32_MIN until setup has concluded.
  int32_t rewardsLeftCount() const { return _rewardsLeftCount; }
  int32_t playerThrowCount() const { return _playerThrowCount; }
  int32_t enemyThrowCount() const { return _enemyThrowCount; }
  int32_t rewardsPopulatedCount() const { return _rewardsPopulatedCount; }
  int32_t characterMarkerReachCount() const { return _characterMarkerReachCount; }
  bool hasUnlockAvailable() const { return _hasUnlockAvailable; }
  bool hasSelectedItem() const { return _hasSelectedItem; }
  Throwable* currentThrowable() const;
  WindowCanThrowGameplay* gameplayWindow() const;
  // This match's level, chosen at first run.
  const LevelsData::Data& levelData() const { return _levelData; }

 public:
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
  // Ends the turn: the can back with the launcher, the tapes re-armed.
  void ResetCan();

 private:
  void OnCanStop();
  Routine ReviveAfterStop();
  Routine EndThrowAfterRollLimit(uint32_t throwSerial);
  void ShowRetryButton(bool shown);
  void ResetFollowCamera();
  void RearmThrow();
  void SetSlotsSelectionActive(bool active);
  bool EndTest(bool countEnemyThrows);

  Ref<Throwable> _currentThrowable;
  Ref<WindowCanThrowGameplay> _gameplayWindow;
  bool _hasSelectedItem = false;
  int32_t _rewardsLeftCount = INT32_MIN;
  int32_t _playerThrowCount = 0, _enemyThrowCount = 0;
  int32_t _playerWealth = 0, _enemyWealth = 0;
  int32_t _wealthOnTableLeft = 0;
  int32_t _rewardsPopulatedCount = 0;
  int32_t _characterMarkerReachCount = 0;
  // Counts releases, so that a roll-limit watch knows whether its throw is still the one
  // rolling.
  uint32_t _throwSerial = 0;
  // A copy: the table's record lives in a shared asset.
  LevelsData::Data _levelData;
  Quaternion _canFolllowCameraInitialRotation;
  Vector3 _canFollowCameraInitialPosition;
  bool _hasUnlockAvailable = false;
  bool _hasConcludedRewardsSetup = false;
  bool _shouldTransitionToNextTurn = false;
  bool _isCanRolling = false;
  bool _isPlayerTurn = true;
};

}  // namespace cantoss
