/*
 * Reports a match as one event at its start and one at its first outcome. Start subscribes to the
 * controller's three outcome events, and their handlers pass a fixed word to SendEnd, which adds
 * the level kept from Start and the wealth of both sides at that moment. _ended lets only the
 * first outcome through.
 */
#include "match/analytics/MatchAnalytics.h"

#include "economy/analytics/AnalyticManager.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/levels/LevelsManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

void MatchAnalytics::Start() {
  _level = LevelsManager::CurrentLevel();
  _manager = Ref<CanThrowGameManager>(CanThrowGameManager::Instance());
  if (CanThrowGameManager* m = _manager.get()) {
    m->onGameCompleteWon.AddListener(this, &MatchAnalytics::OnWon);
    m->onGameOverLost.AddListener(this, &MatchAnalytics::OnLost);
    m->onGameTied.AddListener(this, &MatchAnalytics::OnTied);
  }
  if (AnalyticManager* analytics = AnalyticManager::Instance()) {
    analytics->CustomEvent(matchStartEvent, {{"level", int64_t{_level}}});
  }
}

void MatchAnalytics::OnDestroy() {
  // Goes through the Ref taken in Start rather than asking Instance() again, so the listeners come
  // off the controller they were put on. If that controller is already gone, there is nothing to
  // remove.
  if (CanThrowGameManager* m = _manager.get()) {
    m->onGameCompleteWon.RemoveListener(this, &MatchAnalytics::OnWon);
    m->onGameOverLost.RemoveListener(this, &MatchAnalytics::OnLost);
    m->onGameTied.RemoveListener(this, &MatchAnalytics::OnTied);
  }
}

void MatchAnalytics::OnWon() { SendEnd("won"); }
void MatchAnalytics::OnLost() { SendEnd("lost"); }
void MatchAnalytics::OnTied() { SendEnd("tied"); }

void MatchAnalytics::SendEnd(const char* outcome) {
  // EvaluateGameOver may be asked twice; the match ends once.
  if (_ended) return;
  // Set before the null checks, so the first outcome counts even when nothing can be sent. After
  // "won", a later "tied" is ignored.
  _ended = true;
  AnalyticManager* analytics = AnalyticManager::Instance();
  CanThrowGameManager* m = _manager.get();
  if (analytics == nullptr || m == nullptr) return;
  analytics->CustomEvent(matchEndEvent, {{"outcome", std::string(outcome)},
                                         {"level", int64_t{_level}},
                                         {"playerWealth", int64_t{m->playerWealth()}},
                                         {"enemyWealth", int64_t{m->enemyWealth()}}});
}

CANTOSS_TYPE(MatchAnalytics) {
  t.Base<Component>();
  t.Field("matchStartEvent", &MatchAnalytics::matchStartEvent);
  t.Field("matchEndEvent", &MatchAnalytics::matchEndEvent);
}

}  // namespace cantoss
