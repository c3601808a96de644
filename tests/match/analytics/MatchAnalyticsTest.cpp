// The match's analytics events: the start with the level, one end with the outcome, the
// level the match was played at and both wealths, and nothing without a manager.
#include <gtest/gtest.h>

#include "economy/analytics/AnalyticManager.h"
#include "match/analytics/MatchAnalytics.h"
#include "match/controller/CanThrowGameManager.h"
#include "match/levels/LevelsManager.h"
#include "platform/analytics/AnalyticsReceiver.h"
#include "platform/analytics/AnalyticsService.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

class MatchAnalyticsTest : public testing::StoredSettingsTest {
 protected:
  void SetUp() override {
    StoredSettingsTest::SetUp();
    analytics::AnalyticsService::SetReceiver(service);
  }
  void TearDown() override {
    StoredSettingsTest::TearDown();
    analytics::AnalyticsService::SetReceiver(nullptr);
  }
  // The controller alone stands for the match: its outcome events are what is listened to.
  // (Without its gameplay window its own Start logs an error; the analytics need none.)
  CanThrowGameManager& Load(bool withManager = true) {
    LoadScene(std::string(R"({"objects": [)") +
              (withManager ? R"({"name": "Analytics", "components": [{"type": "AnalyticManager"}]},)" : "") +
              R"({"name": "Game", "components": [{"type": "CanThrowGameManager"}]},)"
              R"({"name": "Match Analytics", "components": [{"type": "MatchAnalytics"}]}]})");
    engine().StepFrames(1);
    CanThrowGameManager* game = CanThrowGameManager::Instance();
    EXPECT_NE(game, nullptr);
    return *game;
  }
  std::shared_ptr<analytics::MemoryReceiver> service = std::make_shared<analytics::MemoryReceiver>();
};

TEST_F(MatchAnalyticsTest, TheEndIsSentOnceWithTheLevelPlayedAtAndBothWealths) {
  LevelsManager::SetCurrentLevel(4);
  CanThrowGameManager& game = Load();
  // A win raises the level before anyone else hears of it; the event keeps the one played.
  LevelsManager::SetCurrentLevel(5);
  game.onGameCompleteWon.Invoke();
  game.onGameTied.Invoke();
  game.onGameOverLost.Invoke();
  ASSERT_TRUE(AnalyticManager::Instance()->WaitUntilDelivered());
  const auto events = service->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "match_start");
  EXPECT_EQ(std::get<int64_t>(events[0].parameters.at("level")), 4);
  EXPECT_EQ(events[1].name, "match_end");
  const auto& p = events[1].parameters;
  EXPECT_EQ(std::get<std::string>(p.at("outcome")), "won");
  EXPECT_EQ(std::get<int64_t>(p.at("level")), 4);
  EXPECT_EQ(std::get<int64_t>(p.at("playerWealth")), game.playerWealth());
  EXPECT_EQ(std::get<int64_t>(p.at("enemyWealth")), game.enemyWealth());
}

TEST_F(MatchAnalyticsTest, WithoutAnAnalyticsManagerNothingIsSent) {
  CanThrowGameManager& game = Load(false);
  game.onGameOverLost.Invoke();
  engine().StepFrames(2);
  EXPECT_EQ(service->count(), 0u);
}

}  // namespace
}  // namespace cantoss
