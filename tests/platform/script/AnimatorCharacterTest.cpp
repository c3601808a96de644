// A character's animation requests reach the animator beside it.
#include <gtest/gtest.h>

#include "platform/animator/Animator.h"
#include "platform/script/AnimatorCharacterAnimation.h"
#include "platform/script/Character.h"
#include "support/EngineFixture.h"

namespace cantoss::script {
namespace {

// A Character, an AnimatorCharacterAnimation and an Animator sit on one object, and the test
// drives the first and reads the last.
class AnimatorCharacterTest : public testing::EngineTest {};

TEST_F(AnimatorCharacterTest, WalkingSpeedAndStatesReachTheAnimator) {
  LoadScene(R"({"objects": [{"name": "Hero", "components": [
    {"type": "Animator", "states": [{"name": "Idle", "length": 1}, {"name": "Wave", "length": 2}]},
    {"type": "AnimatorCharacterAnimation"},
    {"type": "Character", "speed": 2}]}]})");
  GameObject* hero = engine().Find("Hero");
  ASSERT_NE(hero, nullptr);
  auto* character = hero->GetComponent<Character>();
  auto* animator = hero->GetComponent<animator::Animator>();
  ASSERT_NE(character->animation(), nullptr);

  character->MoveTo(Vector3{0, 0, 5});
  engine().StepFrames(5);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
  // 5 units at 2 units per second take 2.5 s, so the first check falls during the walk and the one
  // after these 3 s falls past its end.
  StepSeconds(3.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);

  CharacterStateRequest wave;
  wave.stateName = "Wave";
  // No blend time, so that a single step is enough for "Wave" to be the current state.
  wave.transitionSeconds = 0;
  character->animation()->SetState(wave);
  engine().Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
}

}  // namespace
}  // namespace cantoss::script
