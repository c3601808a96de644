#pragma once
// The phone's back button, which is Escape on a desktop. In a match (or any scene but the
// start screen) it goes back to the start screen; on the start screen it leaves the game,
// as the window's close button does.
//
// Leaving a match half-way loses nothing kept: a match pays into the balance and raises the
// level only when it is won, and stored settings are written as they change. A press while
// a scene load is already asked for does nothing, so one press never loads twice.
namespace cantoss {
class Engine;
}

namespace cantoss::app {

// Call between frames (the window calls it from its event pump); the load happens at the
// start of the next frame.
void PressBack(Engine& engine);

}  // namespace cantoss::app
