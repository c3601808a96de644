#pragma once
// The phone's back button, which is Escape on a desktop, and the window's close button.
//
// Back: in a match with a popup window it asks "Leave the match?" (stay, or leave for the
// start screen); pressed again while that question shows, it takes the question back, as a
// phone's back button closes a dialog. In a scene without one it goes back to the start
// screen at once; on the start screen it leaves the game.
// Close: during a match the first press asks the same question and keeps the window open;
// a press while the question shows, or anywhere else, closes the game.
//
// Leaving a match half-way loses nothing kept: a match pays into the balance and raises the
// level only when it is won, and stored settings are written as they change. A press while
// a scene load is already asked for does nothing, so one press never loads twice.
namespace cantoss {
class Engine;
}

namespace cantoss::app {

// Call between frames (the window calls it from its event pump); a load happens at the
// start of the next frame.
void PressBack(Engine& engine);
// True when the press was taken as the question and the window must stay open.
bool PressClose(Engine& engine);

}  // namespace cantoss::app
