#pragma once
// The engine's shared random generator (xorshift128). Seeded from the clock at start-up,
// or with InitState for a repeatable run (--seed). Main thread only.
//   Range(int min, int max)     min <= r < max   (min when max <= min)
//   Range(float min, float max) min <= r <= max
//   value()                     0 <= r <= 1
#include <cstdint>

#include "platform/math/Math.h"

namespace cantoss::Random {

void InitState(uint32_t seed);
int32_t Range(int32_t minInclusive, int32_t maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Vector2 insideUnitCircle();

// The generator's whole state, to save and restore around a draw that must not disturb it.
struct State {
  uint32_t s[4];
};
State GetState();
void SetState(const State& state);

}  // namespace cantoss::Random
