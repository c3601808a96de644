// Characters walking to markers from action lists, and their animation calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestBlocks.h"
#include "platform/script/ActionList.h"
#include "platform/script/Character.h"
#include "platform/script/EventDispatchManager.h"
#include "platform/script/Marker.h"
#include "support/EngineFixture.h"

namespace cantoss::script {
namespace {

using testing::TakeJournal;
using Lines = std::vector<std::string>;

// A player at the origin walking 2 units per second; a marker 4 units ahead facing +x; a
// list started at scene start that walks the player there and then says so, as the
// match's lists do.
constexpr const char* kScene = R"({"objects": [
  {"name": "Player", "components": [{"type": "Character", "isPlayer": true, "speed": 2}%s]},
  {"id": "marker", "name": "Marker", "position": [0, 0, 4], "rotation": [0, 90, 0], "components": [{"type": "Marker"}]},
  {"name": "Walk", "components": [{"type": "Trigger"}, {"type": "ActionList", "actions": [
    {"type": "RecordAction", "label": "go"},
    {"type": "ActionMoveCharacter", "marker": "@marker"},
    {"type": "ActionDispatchEvent", "eventName": "onCharacterReachMarker"},
    {"type": "ActionCharacterState", "state": "Idle", "layer": 1, "speed": 2}]}]}]})";

std::string Scene(const std::string& extraPlayerComponents) {
  std::string s = kScene;
  s.replace(s.find("%s"), 2, extraPlayerComponents);
  return s;
}

class CharacterTest : public cantoss::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TakeJournal();
    EventDispatchManager::Subscribe("onCharacterReachMarker", [this](GameObject* sender) {
      reached.push_back(engine().clock().frameCount);
      reachSender = sender;
    });
  }
  std::vector<int64_t> reached;
  GameObject* reachSender = nullptr;
};

TEST_F(CharacterTest, ACharacterReachesItsMarkerAndItsListGoesOn) {
  LoadScene(Scene(", {\"type\": \"FakeAnimation\"}"));
  GameObject* player = engine().Find("Player");
  auto* animation = player->GetComponent<testing::FakeAnimation>();

  engine().StepFrames(60);  // 1 s: halfway
  EXPECT_TRUE(reached.empty());
  EXPECT_NEAR(player->transform().position().z, 2.0f, 0.05f);
  EXPECT_EQ(animation->lastLocomotion, 2.0f);

  engine().StepFrames(70);
  ASSERT_EQ(reached.size(), 1u);
  // 4 units at 2 units per second: 120 frames of 1/60 s, give or take the float sum.
  EXPECT_GE(reached[0], 120);
  EXPECT_LE(reached[0], 121);
  EXPECT_EQ(reachSender, engine().Find("Walk"));  // the list's target: the trigger's object
  EXPECT_EQ(player->transform().position(), Vector3(0, 0, 4));
  EXPECT_LT(Quaternion::Angle(player->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(animation->lastLocomotion, 0.0f);
  const Lines journal = TakeJournal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0], "go@1");
  EXPECT_EQ(journal[1], "state Idle layer 1 speed 2@" + std::to_string(reached[0]));
}

TEST_F(CharacterTest, WithoutAnAnimatorTheCharacterJustMoves) {
  LoadScene(Scene(""));
  engine().StepFrames(130);
  EXPECT_EQ(reached.size(), 1u);
  EXPECT_EQ(TakeJournal(), (Lines{"go@1"}));
  EXPECT_FALSE(engine().Find("Walk")->GetComponent<ActionList>()->isRunning());
}

TEST_F(CharacterTest, StoppingTheListStopsTheWalkWhereItIs) {
  LoadScene(Scene(""));
  engine().StepFrames(30);
  engine().Find("Walk")->GetComponent<ActionList>()->Stop();
  auto* character = engine().Find("Player")->GetComponent<Character>();
  EXPECT_FALSE(character->isMoving());
  const Vector3 stoppedAt = character->transform().position();
  engine().StepFrames(200);
  EXPECT_TRUE(reached.empty());
  EXPECT_EQ(character->transform().position(), stoppedAt);
}

TEST_F(CharacterTest, PathsAreWalkedPointByPointAndArrivalCallsBackOnce) {
  GameObject& go = GameObject::Create("Walker");
  auto& character = go.AddComponent<Character>();
  character.speed = 60.0f;  // one unit per frame
  int arrivals = 0;
  character.MoveAlong({{0, 0, 2}, {2, 0, 2}}, [&] { ++arrivals; });
  engine().StepFrames(2);
  EXPECT_EQ(go.transform().position(), Vector3(0, 0, 2));
  engine().Step();
  EXPECT_EQ(go.transform().position(), Vector3(1, 0, 2));
  engine().StepFrames(5);
  EXPECT_EQ(go.transform().position(), Vector3(2, 0, 2));
  EXPECT_EQ(arrivals, 1);

  // A move replaced by another never calls back.
  character.MoveTo(Vector3(10, 0, 2), [&] { arrivals += 100; });
  character.MoveTo(Vector3(2, 0, 3), [&] { ++arrivals; });
  engine().StepFrames(20);
  EXPECT_EQ(arrivals, 2);
}

}  // namespace
}  // namespace cantoss::script
