/*
 * Ties four event names to handlers for as long as the component lives and turns a start or end
 * event into a fixed sequence: the flag, the derived game's own step, the outgoing events and, for
 * an end, an action list. The flag changes first, so gameEnded() already gives the new state to
 * that step and to the listeners. OnDestroy looks the subscriptions up by the same name fields, so
 * these must keep their values after Awake.
 */
#include "economy/loop/MinigameManager.h"

#include "platform/engine/Registration.h"
#include "platform/script/ActionList.h"
#include "platform/script/EventDispatchManager.h"

namespace cantoss {

using script::EventDispatchManager;

void MinigameManager::Awake() {
  EventDispatchManager::Subscribe(startMiniGameEventName, this, &MinigameManager::StartGame);
  EventDispatchManager::Subscribe(endMiniGameEventName, this, &MinigameManager::EndGame);
  EventDispatchManager::Subscribe(progressChangedEventName, this, &MinigameManager::ProgressChanged);
  EventDispatchManager::Subscribe(onCompleteOrRewardWindowClosed, this, &MinigameManager::OnCompleteOrRewardWindowClosed);
  // Last, so that an event dispatched from the derived game's setup finds the handlers subscribed.
  Initialize();
}

void MinigameManager::OnDestroy() {
  if (EventDispatchManager::IsExitingApplication()) return;
  EventDispatchManager::Unsubscribe(startMiniGameEventName, this, &MinigameManager::StartGame);
  EventDispatchManager::Unsubscribe(endMiniGameEventName, this, &MinigameManager::EndGame);
  EventDispatchManager::Unsubscribe(progressChangedEventName, this, &MinigameManager::ProgressChanged);
  EventDispatchManager::Unsubscribe(onCompleteOrRewardWindowClosed, this, &MinigameManager::OnCompleteOrRewardWindowClosed);
}

void MinigameManager::StartGame(GameObject*) {
  // Lets one manager play several rounds: a start event after an end opens the next one.
  _gameEnded = false;
  GameStarted();
  for (const std::string& name : onGameStartedEventName) EventDispatchManager::Dispatch(name, &gameObject());
}

void MinigameManager::EndGame(GameObject*) {
  _gameEnded = true;
  GameEnded();
  for (const std::string& name : onGameEndedEventName) EventDispatchManager::Dispatch(name, &gameObject());
  // With no list assigned, the end stops at the outgoing events.
  if (script::ActionList* list = gameEndedActions.get()) list->Execute(&gameObject());
}

// Subscribed as a virtual member, so a derived override runs in its place and must call this
// version to keep the action list.
void MinigameManager::OnCompleteOrRewardWindowClosed(GameObject*) {
  if (script::ActionList* list = onCompletedOrRewardWindowClosedActions.get()) list->Execute(&gameObject());
}

CANTOSS_TYPE(MinigameManager) {
  t.Base<Component>();
  t.Field("startMiniGameEventName", &MinigameManager::startMiniGameEventName);
  t.Field("endMiniGameEventName", &MinigameManager::endMiniGameEventName);
  t.Field("progressChangedEventName", &MinigameManager::progressChangedEventName);
  t.Field("onCompleteOrRewardWindowClosed", &MinigameManager::onCompleteOrRewardWindowClosed);
  t.Field("onGameStartedEventName", &MinigameManager::onGameStartedEventName);
  t.Field("onGameEndedEventName", &MinigameManager::onGameEndedEventName);
  t.Field("gameEndedActions", &MinigameManager::gameEndedActions);
  t.Field("onCompletedOrRewardWindowClosedActions", &MinigameManager::onCompletedOrRewardWindowClosedActions);
}

}  // namespace cantoss
