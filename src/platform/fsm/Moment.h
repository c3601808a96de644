#pragma once
// When a state action does its work, as the game's action assets store it.
namespace cantoss::fsm {

enum class Moment { OnStateEnter = 0, OnStateExit = 1, OnUpdate = 2 };

}  // namespace cantoss::fsm
