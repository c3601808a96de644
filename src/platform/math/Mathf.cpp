#include "platform/math/Mathf.h"

namespace cantoss::Mathf {

// The critically damped spring of Game Programming Gems 4 (8.1): an exponential decay of
// the offset, approximated by a cubic, with the change per call limited by maxSpeed.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: arriving past the target stops there.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

int NextPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value > (1 << 30)) return 1 << 30;
  int p = 1;
  while (p < value) p <<= 1;
  return p;
}

int ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  const int upper = NextPowerOfTwo(value);
  if (upper == value || upper < value) return upper;  // exact, or clamped at 2^30
  const int lower = upper >> 1;
  return (value - lower) < (upper - value) ? lower : upper;
}

}  // namespace cantoss::Mathf
