#include "match/controller/CanThrowGameManager.h"

#include <cstdio>

#include "match/can/Throwable.h"
#include "match/can/ThrowableReviveSpot.h"
#include "match/hud/GameplayHud.h"
#include "match/hud/WindowCanThrowGameplay.h"
#include "match/launcher/CanArrowThrower.h"
#include "match/prizes/MatchDataCheck.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeDragPlane.h"
#include "match/prizes/PrizeManager.h"
#include "match/prizes/RewardsDatabase.h"
#include "match/rewards/RewardsTable.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "match/unlock/UnlockBoxCutscene.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/FieldCheck.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/script/EventDispatchManager.h"
#include "platform/touch/FingerSelector.h"
#include "platform/touch/TouchPlane.h"
#include "platform/tween/Tween.h"
#include "ui/windows/WindowManager.h"

namespace cantoss {

namespace {

// Seconds of the HUD's money count-up after a prize is won.
constexpr float kMoneyTweenDuration = 0.35f;

// Wealth and counters wrap around rather than overflow (C++ signed overflow would be
// undefined); in every realistic match these are the plain sums.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) + b); }
int32_t Sub(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) - b); }

void SetObjectActive(Component* c, bool active) {
  if (c != nullptr) c->gameObject().SetActive(active);
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& o : objects) {
    if (GameObject* go = o.get()) go->SetActive(active);
  }
}

}  // namespace

Throwable* CanThrowGameManager::currentThrowable() const { return _currentThrowable.get(); }

WindowCanThrowGameplay* CanThrowGameManager::gameplayWindow() const { return _gameplayWindow.get(); }

// Creation: the listeners on the table's parts. A reference the scene left empty is
// skipped (the scene is expected to set them all).
void CanThrowGameManager::Awake() {
  if (ThrowableReviveSpot* spot = reviveSpot.get()) spot->OnRevive.AddListener(this, &CanThrowGameManager::ResetCan);
  if (CanArrowThrower* t = thrower.get()) t->onRelease.AddListener(this, &CanThrowGameManager::OnReleased);
  if (touch::FingerSelector* selector = selectPrizeByFinger.get()) {
    selector->onSelected.AddListener(this, &CanThrowGameManager::OnObjectSelectionEvent);
    selector->onDeselected.AddListener(this, &CanThrowGameManager::OnDeselectedEvent);
  }
  for (const Ref<TapeBump>& ref : tapes) {
    TapeBump* tape = ref.get();
    if (tape == nullptr) continue;
    if (PrizeSlot* slot = tape->PrizeSlot.get()) slot->onRewardPopulated.AddListener(this, &CanThrowGameManager::OnRewardPopulated);
    if (rewardOnlySubscribeMode) {
      tape->claimRewardEvent.AddListener(this, &CanThrowGameManager::OnRewardCollected);
    } else {
      tape->claimPrizeEvent.AddListener(this, &CanThrowGameManager::OnPrizeCollected);
    }
  }
  _rewardsPopulatedCount = 0;
}

// First run: the level, its prizes and unlock flag, the can, the follow camera's resting
// placement and the HUD window. The stop handler goes on the can here, before any slot
// volume listens to it (they do so only when the can enters them), so it runs first.
void CanThrowGameManager::Start() {
  if (LevelsData* table = levelsData.get()) _levelData = table->GetCurrentLevelData();
  if (PrizeManager* prizes = PrizeManager::Instance()) prizes->Spawn(_levelData);
  if (LevelsData* table = levelsData.get()) _hasUnlockAvailable = table->HasUnlockAvailable(_levelData);
  if (UnlockBoxCutscene* cutscene = UnlockBoxCutscene::Instance()) {
    cutscene->SetNextLevelUpUnlocksGlobalVariable(_hasUnlockAvailable);
  }
  _currentThrowable = startingThrowable;
  script::EventDispatchManager::Subscribe(characterReachMarkerEvent, this, &CanThrowGameManager::OnCharacterReachMarker);
  if (CanArrowThrower* t = thrower.get()) t->ProvideCan(_currentThrowable.get());
  if (Throwable* can = _currentThrowable.get()) can->onCanStop.AddListener(this, &CanThrowGameManager::OnCanStop);
  if (camera::VirtualCamera* follow = canFollow.get()) {
    _canFolllowCameraInitialRotation = follow->transform().rotation();
    _canFollowCameraInitialPosition = follow->transform().position();
  }
  // Throws (std::out_of_range) when the scene has no window manager or no window: the
  // engine logs it, and the match runs without a HUD.
  _gameplayWindow = WindowManager::GetWindow<WindowCanThrowGameplay>();
  if (WindowCanThrowGameplay* window = _gameplayWindow.get()) {
    window->onRetryThrow.AddListener(this, &CanThrowGameManager::RetryPlayerThrow);
  }
}

void CanThrowGameManager::OnDestroy() {
  // The window may outlive this match (the next one listens anew).
  if (WindowCanThrowGameplay* window = _gameplayWindow.get()) {
    window->onRetryThrow.RemoveListener(this, &CanThrowGameManager::RetryPlayerThrow);
  }
  if (script::EventDispatchManager::IsExitingApplication()) return;
  script::EventDispatchManager::Unsubscribe(characterReachMarkerEvent, this, &CanThrowGameManager::OnCharacterReachMarker);
}

// --- setup -------------------------------------------------------------------------

void CanThrowGameManager::SetSlotsSelectionActive(bool active) {
  for (const Ref<TapeBump>& ref : tapes) {
    TapeBump* tape = ref.get();
    if (tape == nullptr) continue;
    if (PrizeSlot* slot = tape->PrizeSlot.get()) slot->SetSelectionActive(active);
  }
}

// Slots accept a prize only while the player holds one.
void CanThrowGameManager::OnObjectSelectionEvent(touch::FingerSelectable* /*selectable*/) {
  _hasSelectedItem = true;
  SetSlotsSelectionActive(true);
}

void CanThrowGameManager::OnDeselectedEvent(touch::FingerSelectable* /*selectable*/) {
  if (!_hasSelectedItem) return;
  _hasSelectedItem = false;
  SetSlotsSelectionActive(false);
}

// Every fill at or past the level's slot count concludes setup again (and has the
// unplaced prizes shrink again, which finds none the second time).
void CanThrowGameManager::OnRewardPopulated(int32_t prizeValue) {
  _wealthOnTableLeft = Add(_wealthOnTableLeft, prizeValue);
  _rewardsPopulatedCount = Add(_rewardsPopulatedCount, 1);
  if (_rewardsPopulatedCount >= _levelData.PrizeSlotCount) ConcludeRewardsSetup();
}

void CanThrowGameManager::ConcludeRewardsSetup() {
  _rewardsLeftCount = _rewardsPopulatedCount;
  _hasConcludedRewardsSetup = true;
  if (PrizeManager* prizes = PrizeManager::Instance()) prizes->ShrinkAndDestroyUncollected();
}

void CanThrowGameManager::SetTouchArrowActive(bool state) { SetAllActive(ArrowCanObjects, state); }

void CanThrowGameManager::SetRewardPlacementActive(bool state) { SetAllActive(RewardPlacementObjects, state); }

void CanThrowGameManager::ResetThrowArrowSize() {
  if (CanArrowThrower* t = thrower.get()) t->ResetRatioValue();
}

// --- a throw -----------------------------------------------------------------------

// The HUD image lit is the count before this throw: 0 for the first.
void CanThrowGameManager::OnReleased() {
  _isCanRolling = true;
  _throwSerial += 1;
  if (rollTimeLimit > 0.0f) StartCoroutine(EndThrowAfterRollLimit(_throwSerial));
  WindowCanThrowGameplay* window = _gameplayWindow.get();
  if (_isPlayerTurn) {
    if (window != nullptr && window->PlayerGameHud) window->PlayerGameHud->EnableCanThrowImage(_playerThrowCount);
    _playerThrowCount = Add(_playerThrowCount, 1);
    SetObjectActive(canFollow.get(), true);
    script::EventDispatchManager::Dispatch(playerTurnThrowEventName, &gameObject());
    SetObjectActive(SelectArrowByFinger.get(), false);
    if (window != nullptr) window->DisplayPlayerHud();
  } else {
    if (window != nullptr && window->EnemyGameHud) window->EnemyGameHud->EnableCanThrowImage(_enemyThrowCount);
    _enemyThrowCount = Add(_enemyThrowCount, 1);
    script::EventDispatchManager::Dispatch(enemyTurnThrowEventName, &gameObject());
  }
}

void CanThrowGameManager::OnPrizeCollected(Prize* prize) {
  if (prize == nullptr) return;
  OnRewardCollected(prize->Value());
  RewardsTable* table = (_isPlayerTurn ? playerRewardTable : enemyRewardTable).get();
  if (table != nullptr) table->AddPrize(prize);
}

// The HUD counts up from the old wealth; a count-up still running from an earlier prize
// is left to finish, so for a moment two tweens write the text and the later one, which
// ends last on the higher total, wins.
void CanThrowGameManager::OnRewardCollected(int32_t prizeValue) {
  _rewardsLeftCount = Sub(_rewardsLeftCount, 1);
  int32_t& wealth = _isPlayerTurn ? _playerWealth : _enemyWealth;
  const int32_t old = wealth;
  wealth = Add(old, prizeValue);
  WindowCanThrowGameplay* window = _gameplayWindow.get();
  GameplayHud* hud = window == nullptr ? nullptr : (_isPlayerTurn ? window->PlayerGameHud : window->EnemyGameHud).get();
  if (hud != nullptr) {
    tween::FromTo(old, wealth, kMoneyTweenDuration, [h = Ref<GameplayHud>(hud)](int32_t step) {
      if (GameplayHud* live = h.get()) live->UpdateMoneyText(step);
    }).SetTarget(hud);
  }
  _wealthOnTableLeft = Sub(_wealthOnTableLeft, prizeValue);
}

void CanThrowGameManager::OnCanStop() { StartCoroutine(ReviveAfterStop()); }

// Started in the Update phase of the frame the can rests; a slot volume pays its prize out
// during the wait. Not cancelled by the end of the turn or of the match.
Routine CanThrowGameManager::ReviveAfterStop() {
  _isCanRolling = false;
  co_await WaitForSeconds(reviveWaitTime);
  ThrowableReviveSpot* spot = reviveSpot.get();
  Throwable* can = startingThrowable.get();
  if (spot != nullptr && can != nullptr) spot->ResetPosition(*can);
  ResetCan();
}

// Also the revive spot's OnRevive, when the can fell off the table. The reset of the can
// is what ends a turn.
void CanThrowGameManager::ResetCan() {
  if (Throwable* can = _currentThrowable.get()) can->RestartTimer();
  haptics::Haptics::Current().Request(haptics::HapticTypes::LightImpact);
  _shouldTransitionToNextTurn = true;
  _isCanRolling = false;
  if (WindowCanThrowGameplay* window = _gameplayWindow.get()) window->HideHudGroups();
  // The turn is over: nothing is left to retry.
  ShowRetryButton(false);
  RearmThrow();
}

// The launcher holds the can again, and every tape re-arms its slowing trigger.
void CanThrowGameManager::RearmThrow() {
  if (CanArrowThrower* t = thrower.get()) t->ProvideCan(_currentThrowable.get());
  for (const Ref<TapeBump>& ref : tapes) {
    if (TapeBump* tape = ref.get()) tape->ResetEntries();
  }
}

// Once the can has stopped, its prize is paid and the reset after the wait ends the turn as
// usual; the can put back early changes nothing there. While it still rolls, a can merely
// put back would wait for a stop that never comes: the throw is ended the way a fall off
// the table ends it, the can spent and the turn over. (Taking the throw back instead would
// let a player throw again and again until a throw pays.)
void CanThrowGameManager::RetryPlayerThrow() {
  if (!_isPlayerTurn) return;
  ThrowableReviveSpot* spot = reviveSpot.get();
  Throwable* can = startingThrowable.get();
  if (spot == nullptr || can == nullptr) return;
  if (_isCanRolling) {
    spot->Revive(*can);
  } else {
    spot->ResetPosition(*can);
  }
}

// Bound to the release it watches: a later throw has its own watch, and a throw that ended
// (rest, revive, retry) leaves _isCanRolling false or the serial moved on.
Routine CanThrowGameManager::EndThrowAfterRollLimit(uint32_t throwSerial) {
  co_await WaitForSeconds(rollTimeLimit);
  if (throwSerial != _throwSerial || !_isCanRolling) co_return;
  ThrowableReviveSpot* spot = reviveSpot.get();
  Throwable* can = startingThrowable.get();
  if (spot == nullptr || can == nullptr) co_return;
  // Where it was and how fast tell a designer which part of the table never lets it rest.
  const Vector3 at = can->transform().position();
  const physics3d::Rigidbody* body = can->Body();
  const float speed = body != nullptr ? body->velocity().magnitude() : 0.0f;
  char where[160];
  std::snprintf(where, sizeof where, "%g s without coming to rest (at %.2f, %.2f, %.2f, %.3f m/s, kinematic %d)",
                static_cast<double>(rollTimeLimit), at.x, at.y, at.z, speed,
                body != nullptr && body->isKinematic ? 1 : 0);
  Debug::LogWarning(std::string("The can rolled for ") + where +
                    "; it is put back as if it had left the table. Check the can's stop speed and drag and the "
                    "tapes' slowing.");
  spot->Revive(*can);
}

void CanThrowGameManager::SetIsPlayerTurn(bool v) {
  _isPlayerTurn = v;
  ShowRetryButton(v);
}

void CanThrowGameManager::ShowRetryButton(bool shown) {
  if (WindowCanThrowGameplay* window = _gameplayWindow.get()) window->SetRetryButtonShown(shown);
}

// --- turns -------------------------------------------------------------------------

void CanThrowGameManager::ResetMarkerReachCount() { _characterMarkerReachCount = 0; }

// Every arrival from the second on, until ResetMarkerReachCount, unlocks the throw again.
void CanThrowGameManager::OnCharacterReachMarker(GameObject* /*sender*/) {
  _characterMarkerReachCount = Add(_characterMarkerReachCount, 1);
  if (_characterMarkerReachCount >= 2) OnCharactersReachMarkers.Invoke();
}

// The delay runs on unscaled time, so a paused game does not hold the enemy back. It is
// bound to the launcher: nothing is thrown once that is gone.
void CanThrowGameManager::BeginEnemyPlayLogic() {
  CanArrowThrower* t = thrower.get();
  if (t == nullptr) return;
  tween::DelayedCall(timeUntilEnemyThrow, [launcher = Ref<CanArrowThrower>(t)] {
    if (CanArrowThrower* live = launcher.get()) live->ThrowInRandomArcDirection();
  }).SetTarget(t);
}

// The early exit fires only when the enemy cannot catch up (the player is sure to win):
// enemy + all that is left on the table < player.
bool CanThrowGameManager::EndTest(bool countEnemyThrows) {
  const bool ended = _rewardsLeftCount <= 0 || (countEnemyThrows && _enemyThrowCount >= maxThrowCount) ||
                     (allowEarlyExit && Add(_enemyWealth, _wealthOnTableLeft) < _playerWealth);
  if (ended) {
    onGameplayComplete.Invoke();
  } else {
    _shouldTransitionToNextTurn = true;
  }
  return ended;
}

// A player turn never ends play on the count of throws: the enemy always answers.
bool CanThrowGameManager::CheckEarlyPlayerGameOver() { return EndTest(false); }

bool CanThrowGameManager::CheckEarlyEnemyGameOver() { return EndTest(true); }

// Only a strictly higher player wealth wins; 0 to 0 is a tie.
void CanThrowGameManager::EvaluateGameOver() {
  if (_playerWealth == _enemyWealth) {
    onGameTied.Invoke();
    return;
  }
  if (_playerWealth < _enemyWealth || Add(_playerWealth, _wealthOnTableLeft) < _enemyWealth) {
    onGameOverLost.Invoke();
    return;
  }
  if (_hasUnlockAvailable) {
    GameObject* unlocked = _levelData.PrizeToUnlock.InstantiateTemplate();
    Prize* prize = unlocked == nullptr ? nullptr : unlocked->GetComponent<Prize>();
    UnlockBoxCutscene* cutscene = UnlockBoxCutscene::Instance();
    if (prize != nullptr && cutscene != nullptr) {
      cutscene->Provide(prize, _levelData.LocalPositionBoxAdjusted, _levelData.BoxAdjustedLocalScale);
    }
  }
  onGameCompleteWon.Invoke();
}

// --- cameras and HUD ---------------------------------------------------------------

// canFollow is shown again only by a player's release; until then it waits, hidden, at
// the placement it had when the match began.
void CanThrowGameManager::ResetFollowCamera() {
  camera::VirtualCamera* follow = canFollow.get();
  if (follow == nullptr) return;
  follow->gameObject().SetActive(false);
  follow->ForceCameraPosition(_canFollowCameraInitialPosition, _canFolllowCameraInitialRotation);
}

void CanThrowGameManager::DisplaySetupCamera() {
  SetObjectActive(playerGameplayCamera.get(), false);
  SetObjectActive(selectPrizeByFinger.get(), true);
  SetObjectActive(setupCamera.get(), true);
}

void CanThrowGameManager::DisplayGameplayCamera() {
  SetObjectActive(setupCamera.get(), false);
  SetObjectActive(selectPrizeByFinger.get(), false);
  SetObjectActive(adversaryCamera.get(), false);
  ResetFollowCamera();
  SetObjectActive(playerGameplayCamera.get(), true);
}

void CanThrowGameManager::DisplayWaitingCamera() {
  SetObjectActive(playerGameplayCamera.get(), false);
  ResetFollowCamera();
  SetObjectActive(adversaryCamera.get(), true);
}

void CanThrowGameManager::DisplayPlayerHud() {
  if (WindowCanThrowGameplay* window = _gameplayWindow.get()) window->DisplayPlayerHud();
}

void CanThrowGameManager::DisplayEnemyHud() {
  if (WindowCanThrowGameplay* window = _gameplayWindow.get()) window->DisplayEnemyHud();
}

void CanThrowGameManager::DisplayBothHuds() {
  if (WindowCanThrowGameplay* window = _gameplayWindow.get()) window->DisplayBothHud();
}

namespace {

// Tuning a match cannot be finished with: no throws, waits without end. (The tapes and the
// level table are held against the prizes by the check below.)
std::string CheckMatchTuning(const CanThrowGameManager& m) {
  return check::First({check::Within("maxThrowCount", m.maxThrowCount, 1, 1000),
                       check::Within("timeUntilEnemyThrow", m.timeUntilEnemyThrow, 0, 3600),
                       check::Within("reviveWaitTime", m.reviveWaitTime, 0, 3600)});
}

// In a match scene, the level table, the rewards database and the tapes are held against
// each other when the scene loads. The check sits on the prize manager, which spawns from
// all three, so that its errors name it; it is added from here because the tapes and the
// level table are this controller's, a folder above the prizes.
std::string CheckMatchPrizes(const PrizeManager& manager, const CheckScope& scope) {
  const CanThrowGameManager* match = scope.Find<CanThrowGameManager>();
  // Outside a match there is nothing to hold the prizes against.
  if (match == nullptr) return {};
  if (match->tapes.empty()) return "the match's CanThrowGameManager has no tapes: a match needs at least one";
  const LevelsData* levels = match->levelsData.get();
  if (levels == nullptr) return "the match's CanThrowGameManager has no levelsData: a match needs the level table";
  const RewardsDatabase* rewards = manager.rewardsDatabase.get();
  if (rewards == nullptr) return "rewardsDatabase: a match spawns its prizes from a rewards database";
  return CheckMatchData(*levels, *rewards, static_cast<int32_t>(match->tapes.size()));
}

[[maybe_unused]] const bool kMatchPrizesCheck = [] {
  TypeRegistry::Get().AddCheck(typeid(PrizeManager), [](const void* obj, const CheckScope& scope) {
    return CheckMatchPrizes(*FromVoid<PrizeManager>(const_cast<void*>(obj)), scope);
  });
  return true;
}();

// The prizes drag along this controller's plane over the table; they ask through the
// source they are given, since they cannot include the controller.
touch::TouchPlane* MatchDragPlane() {
  const CanThrowGameManager* match = CanThrowGameManager::Instance();
  return match != nullptr ? match->OverTablePlane.get() : nullptr;
}

[[maybe_unused]] const bool kDragPlaneSource = (SetPrizeDragPlaneSource(&MatchDragPlane), true);

}  // namespace

CANTOSS_TYPE(CanThrowGameManager) {
  using M = CanThrowGameManager;
  t.Base<Component>();
  t.Check(&CheckMatchTuning);
  t.Field("OverTablePlane", &M::OverTablePlane);
  t.Field("tapes", &M::tapes);
  t.Field("thrower", &M::thrower);
  t.Field("reviveSpot", &M::reviveSpot);
  t.Field("playerRewardTable", &M::playerRewardTable);
  t.Field("enemyRewardTable", &M::enemyRewardTable);
  t.Field("rewardOnlySubscribeMode", &M::rewardOnlySubscribeMode);
  t.Field("playerGameplayCamera", &M::playerGameplayCamera);
  t.Field("canFollow", &M::canFollow);
  t.Field("adversaryCamera", &M::adversaryCamera);
  t.Field("startingThrowable", &M::startingThrowable);
  t.Field("setupCamera", &M::setupCamera);
  t.Field("ArrowCanObjects", &M::ArrowCanObjects);
  t.Field("SelectArrowByFinger", &M::SelectArrowByFinger);
  t.Field("RewardPlacementObjects", &M::RewardPlacementObjects);
  t.Field("allowEarlyExit", &M::allowEarlyExit);
  t.Field("selectPrizeByFinger", &M::selectPrizeByFinger);
  t.Field("characterReachMarkerEvent", &M::characterReachMarkerEvent);
  t.Field("playerTurnThrowEventName", &M::playerTurnThrowEventName);
  t.Field("enemyTurnThrowEventName", &M::enemyTurnThrowEventName);
  t.Field("levelsData", &M::levelsData);
  t.Field("OnCharactersReachMarkers", &M::OnCharactersReachMarkers);
  t.Field("reviveWaitTime", &M::reviveWaitTime);
  t.Field("maxThrowCount", &M::maxThrowCount);
  t.Field("timeUntilEnemyThrow", &M::timeUntilEnemyThrow);
  t.Field("rollTimeLimit", &M::rollTimeLimit);
  t.Field("onGameTied", &M::onGameTied);
  t.Field("onGameOverLost", &M::onGameOverLost);
  t.Field("onGameCompleteWon", &M::onGameCompleteWon);
  t.Field("onGameplayComplete", &M::onGameplayComplete);

  t.Method("ResetMarkerReachCount", &M::ResetMarkerReachCount);
  t.Method("SetTouchArrowActive", &M::SetTouchArrowActive);
  t.Method("SetRewardPlacementActive", &M::SetRewardPlacementActive);
  t.Method("ResetThrowArrowSize", &M::ResetThrowArrowSize);
  t.Method("DisplaySetupCamera", &M::DisplaySetupCamera);
  t.Method("DisplayGameplayCamera", &M::DisplayGameplayCamera);
  t.Method("DisplayWaitingCamera", &M::DisplayWaitingCamera);
  t.Method("RetryPlayerThrow", &M::RetryPlayerThrow);
  t.Method("DisplayPlayerHud", &M::DisplayPlayerHud);
  t.Method("DisplayEnemyHud", &M::DisplayEnemyHud);
  t.Method("DisplayBothHuds", &M::DisplayBothHuds);
  t.Method("CheckEarlyPlayerGameOver", &M::CheckEarlyPlayerGameOver);
  t.Method("CheckEarlyEnemyGameOver", &M::CheckEarlyEnemyGameOver);
  t.Method("EvaluateGameOver", &M::EvaluateGameOver);
  t.Method("BeginEnemyPlayLogic", &M::BeginEnemyPlayLogic);
  t.Method("ConcludeRewardsSetup", &M::ConcludeRewardsSetup);
  t.Method("SetIsPlayerTurn", &M::SetIsPlayerTurn);
  t.Method("SetShouldTransitionToNextTurn", &M::SetShouldTransitionToNextTurn);
  t.Method("ResetCan", &M::ResetCan);
  t.Method("OnCharacterReachMarker", &M::OnCharacterReachMarker);
  t.Method("OnRewardPopulated", &M::OnRewardPopulated);
  t.Method("OnRewardCollected", &M::OnRewardCollected);
  t.Method("OnPrizeCollected", &M::OnPrizeCollected);
}

}  // namespace cantoss
