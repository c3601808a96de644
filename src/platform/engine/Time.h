#pragma once
// The engine's clocks, valid from the start of a frame to its end. Seconds throughout.
//   time / deltaTime                 scaled game time (stands still at time scale 0)
//   unscaledTime / unscaledDeltaTime game time ignoring the time scale
//   realtimeSinceStartup             wall-clock seconds since the engine started; on the
//                                    headless virtual clock it advances with the frames
// Inside a physics-step hook, deltaTime reads as fixedDeltaTime.
#include <cstdint>

namespace cantoss::Time {

float time();
float deltaTime();
float unscaledTime();
float unscaledDeltaTime();
float realtimeSinceStartup();
float fixedDeltaTime();
float fixedTime();
float timeScale();
// Values below 0 are taken as 0. Applies from the next frame's clocks on.
void SetTimeScale(float scale);
// Frames begun so far; the first frame is frame 1.
int64_t frameCount();

}  // namespace cantoss::Time
