/*
 * Draws numbers and points from one process-wide four-word state, which S() seeds on first use.
 * Every draw goes through Next(), so each call shifts the sequence that all later callers see. The
 * sphere and circle functions retry until a point fits, so they use a varying number of draws.
 */
#include "platform/engine/Random.h"

#include <chrono>
#include <cmath>

namespace cantoss::Random {

namespace {

State& S() {
  static State state = [] {
    State s{};
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Next() maps an all-zero state to itself, so the low bit is forced on to keep one word
    // non-zero.
    s.s[0] = static_cast<uint32_t>(now) | 1u;
    s.s[1] = static_cast<uint32_t>(now >> 32) * 1812433253u + 1;
    s.s[2] = s.s[1] * 1812433253u + 1;
    s.s[3] = s.s[2] * 1812433253u + 1;
    return s;
  }();
  return state;
}

uint32_t Next() {
  State& st = S();
  uint32_t t = st.s[0] ^ (st.s[0] << 11);
  st.s[0] = st.s[1];
  st.s[1] = st.s[2];
  st.s[2] = st.s[3];
  st.s[3] = st.s[3] ^ (st.s[3] >> 19) ^ t ^ (t >> 8);
  return st.s[3];
}

// [0, 1] inclusive at both ends, as the float draws promise.
float Unit() { return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

}  // namespace

void InitState(uint32_t seed) {
  // The usual Mersenne-style spread so that nearby seeds give unrelated streams.
  State& st = S();
  // Seed 0 is usable too, since the next word then becomes 1.
  st.s[0] = seed;
  st.s[1] = st.s[0] * 1812433253u + 1;
  st.s[2] = st.s[1] * 1812433253u + 1;
  st.s[3] = st.s[2] * 1812433253u + 1;
}

int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the span of two int32 bounds can overflow 32. Range(-2, 3) has span
  // 5, so a draw of 13 gives -2 + 3 = 1.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Range(float minInclusive, float maxInclusive) {
  const float t = Unit();
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float value() { return Unit(); }

Vector3 insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    // Points almost at the centre are redrawn, as their length is too small to divide by reliably.
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}

Vector2 insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

State GetState() { return S(); }
void SetState(const State& state) { S() = state; }

}  // namespace cantoss::Random
