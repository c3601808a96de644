#pragma once
// MatchAnalytics: the match's analytics events, queued through the scene's AnalyticManager
// (nothing is sent in a scene without one). When the match starts: matchStartEvent with
// "level"; when its outcome is decided: matchEndEvent with "outcome" ("won", "lost" or
// "tied"), "level" (the level the match was played at, read at its start, before a win
// raises it), "playerWealth" and "enemyWealth". Scene data names the events.
//
// It listens to the match controller's outcome events from its Start on and lets go of
// them when destroyed.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace cantoss {

class CanThrowGameManager;

class MatchAnalytics : public Component {
 public:
  std::string matchStartEvent = "match_start";
  std::string matchEndEvent = "match_end";

  void Start() override;
  void OnDestroy() override;

  void OnWon();
  void OnLost();
  void OnTied();

 private:
  void SendEnd(const char* outcome);

  Ref<CanThrowGameManager> _manager;
  int32_t _level = 0;
  bool _ended = false;
};

}  // namespace cantoss
