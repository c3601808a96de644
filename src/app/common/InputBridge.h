#pragma once
// Joins the window's raw pointer events to the two things that listen for fingers: the UI
// (buttons, sliders) and touch selection in the world. A finger that goes down on UI that
// blocks rays does not pick up world objects.
namespace cantoss::app {

// Call once the engine exists; undone by DisconnectPointerInput (or when the process ends).
void ConnectPointerInput();
void DisconnectPointerInput();

}  // namespace cantoss::app
