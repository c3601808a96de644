#pragma once
// The base of a minigame's own manager: it hears the named events that start and end the
// game, report its progress and close its reward window, sends its own events when it
// starts and ends, and runs the designers' action lists. A game derives from it and fills
// in the four abstract steps. Its subscriptions end with the component.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

namespace script {
class ActionList;
}

class MinigameManager : public Component {
 public:
  std::string startMiniGameEventName;
  std::string endMiniGameEventName;
  std::string progressChangedEventName;
  std::string onCompleteOrRewardWindowClosed;
  std::vector<std::string> onGameStartedEventName;
  std::vector<std::string> onGameEndedEventName;
  Ref<script::ActionList> gameEndedActions;
  Ref<script::ActionList> onCompletedOrRewardWindowClosedActions;

  bool gameEnded() const { return _gameEnded; }

  void StartGame(GameObject* invoker);
  void EndGame(GameObject* invoker);

  virtual void OnCompleteOrRewardWindowClosed(GameObject* invoker);
  virtual void ProgressChanged(GameObject* invoker) = 0;
  virtual void GameStarted() = 0;
  virtual void GameEnded() = 0;
  virtual void Initialize() = 0;

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool _gameEnded = false;
};

}  // namespace cantoss
