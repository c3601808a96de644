/*
 * Weighted choice, rounding to multiples, random points in a box, and small number, angle and text
 * helpers. Rounding in both namespaces runs through RoundToMultiple, which rounds the quotient and
 * converts the product to int32 with saturation. The two point pickers draw inside the box and
 * pass their point to OntoNavMesh. Draws advance the engine's shared generator, so adding or
 * reordering one changes every later result of a seeded run.
 */
#include "services/Extensions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <regex>

#include "platform/engine/Log.h"
#include "platform/navmesh/NavMesh.h"
#include "platform/physics3d/Physics.h"

namespace cantoss {

namespace {

// float -> int32 by truncation, saturating instead of the undefined behaviour of a plain
// cast for values out of range (a step of 0 makes the quotient infinite).
int32_t TruncateToInt(float v) {
  // NaN compares false with both limits below and would reach the cast, so it is caught first; 0
  // divided by a step of 0 ends here.
  if (std::isnan(v)) return 0;
  // As a float this limit is 2147483648, the first value that no longer fits, hence >= and not >.
  if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Halves go to the even neighbour; everything else to the nearest whole number.
float RoundHalfEven(float q) {
  const float f = std::floor(q);
  const float frac = q - f;
  // 2.5 has floor 2, which is even, and gives 2; 3.5 has floor 3 and gives 4; -2.5 has floor -3
  // and gives -2.
  if (frac == 0.5f) return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
  return q >= 0 ? std::floor(q + 0.5f) : std::ceil(q - 0.5f);
}

// Rounds v / s to a whole number of steps, with one step as the least result. With s = 5, 12 gives
// 2.4, then 2, then 10; 1 gives 0 steps and is lifted to 5. A fractional step is cut at the end: 7
// with step 2.5 makes 7.5 and returns 7.
int32_t RoundToMultiple(float v, float s) {
  const float q = v / s;
  const float m = RoundHalfEven(q) * s;
  return TruncateToInt(std::max(m, s));
}

}  // namespace

namespace Extensions {

// Walks the running share of the total until it reaches the draw. Weights {1, 0, 3} sum to 4, so
// the shares end at 0.25 and 1.0, and a draw of 0.6 picks index 2.
int GetRandomWeightedIndex(const std::vector<float>& weights) {
  if (weights.empty()) return -1;
  float sum = 0;
  for (float w : weights) {
    if (w >= 0) sum += w;
  }
  const float r = Random::value();
  float running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    // Without this skip a draw of exactly 0 would pick a leading zero weight, as 0 <= 0 holds;
    // negative weights would pull the running share back.
    if (weights[i] <= 0) continue;
    running += weights[i] / sum;
    if (r <= running) return static_cast<int>(i);
  }
  return -1;
}

int GetRandomWeightedIndex(const std::vector<int32_t>& weights) {
  return GetRandomWeightedIndex(std::vector<float>(weights.begin(), weights.end()));
}

int32_t RoundUp(float value, float roundUp) { return RoundToMultiple(value, roundUp); }

// Rounding comes after the draw, so the result can leave the range: 12 to 14 with step 5 gives 10
// or 15.
int32_t RandomRangeRoundUp(float valueMin, float valueMax, float roundUp) {
  return RoundUp(Random::Range(valueMin, valueMax), roundUp);
}

namespace {
// Returns p unchanged when no mesh point is near enough, so callers cannot tell the two outcomes
// apart.
Vector3 OntoNavMesh(const Vector3& p, float maxDistance) {
  navmesh::NavMeshHit hit;
  return navmesh::NavMesh::SamplePosition(p, maxDistance, hit) ? hit.position : p;
}
}  // namespace

Vector3 GetPointWithinBounds(const Bounds& bounds, float maxDistance) {
  const Vector3 lo = bounds.min(), hi = bounds.max();
  // The braces fix the order of the draws as x, y, z, which plain function arguments would not.
  const Vector3 p{Random::Range(lo.x, hi.x), Random::Range(lo.y, hi.y), Random::Range(lo.z, hi.z)};
  return OntoNavMesh(p, maxDistance);
}

Vector3 GetPointWithinBoundsXZ(const Bounds& bounds, float maxDistance) {
  const Vector3 lo = bounds.min(), hi = bounds.max();
  const float height = hi.y - lo.y;
  // Declared outside the loop because the fallback after the last try reuses its x and z.
  Vector3 drawn;
  for (int attempt = 0; attempt < kMaxGroundTries; ++attempt) {
    drawn = Vector3{Random::Range(lo.x, hi.x), hi.y, Random::Range(lo.z, hi.z)};
    physics3d::RaycastHit hit;
    if (physics3d::Physics::Raycast(drawn, Vector3::down(), hit, height)) return OntoNavMesh(hit.point, maxDistance);
  }
  // Bounds with no ground under them would draw for ever; the last draw at mid height stands.
  return Vector3{drawn.x, bounds.center.y, drawn.z};
}

}  // namespace Extensions

namespace MathUtils {

// The amount passes through float, which holds whole numbers exactly up to 16777216. 130 with
// value 50 gives 150, and 10 gives 50.
int32_t RoundToValue(int32_t currency, float value) { return RoundToMultiple(static_cast<float>(currency), value); }

int32_t RandomRangeRoundUp(float valueMin, float valueMax, float roundUp) {
  return Extensions::RandomRangeRoundUp(valueMin, valueMax, roundUp);
}

// Moves a positive fraction up to the next half or whole: 2.3 gives 2.5, while 2.5 and 2.7 give
// 3.0. A value that is whole within float tolerance stays as it is.
float RoundUpHalfDecimal(float value) {
  const float w = std::trunc(value);
  const float d = value - w;
  if (Mathf::Approximately(d, 0.0f)) return w;
  return d < 0.5f ? w + 0.5f : w + 1.0f;
}

int32_t GetRemainder(int32_t currency, int32_t value) {
  // Tested before the modulo, since integer division by 0 is undefined behaviour.
  if (value == 0) {
    Debug::LogError("GetRemainder: the divisor is 0; returning 0");
    return 0;
  }
  if (value == -1) return 0;  // INT32_MIN % -1 overflows in C++; the remainder is 0 anyway
  return currency % value;
}

int64_t Clamp(int64_t value, int64_t min, int64_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// Linear and not clamped: from 0..10 to 100..200, 5 gives 150 and 15 gives 250. startA and endA
// must differ.
float Map(float value, float startA, float endA, float startB, float endB) {
  return (value - startA) * (endB - startB) / (endA - startA) + startB;
}

float Wrap(float value, float min, float max) {
  if (value > max) return min;
  if (value < min) return max;
  return value;
}

// One correction by 360 is enough while the raw difference stays within 540 either way, as it does
// for two angles in 0..360. 350 and 10 differ by 340, which becomes -20 and returns 20.
float AngleDifference(float angleA, float angleB) {
  float d = angleA - angleB;
  if (d < -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return std::fabs(d);
}

bool NearlyEqual(float a, float b, float epsilon) {
  if (a == b) return true;
  // Against zero the quotient below would be 1 whatever the other number is, so no relative
  // closeness exists.
  if (a == 0.0f || b == 0.0f) return false;
  return std::fabs(a - b) / (std::fabs(a) + std::fabs(b)) < epsilon;
}

// Compares headings on the ground plane, where atan2(x, z) is 0 along +z and 90 along +x; height
// is ignored. The result is the shortest turn from q1 to q2, so headings of -10 and 10 give 20.
float SignedAngleXZ(const Quaternion& q1, const Quaternion& q2) {
  const Vector3 f1 = q1 * Vector3::forward();
  const Vector3 f2 = q2 * Vector3::forward();
  const float h1 = std::atan2(f1.x, f1.z) * Mathf::Rad2Deg;
  const float h2 = std::atan2(f2.x, f2.z) * Mathf::Rad2Deg;
  return Mathf::DeltaAngle(h1, h2);
}

Vector3 Parse(const std::string& vector) {
  // Static, so the pattern is compiled once. A match needs a digit, one more character and another
  // digit, so "(1, 2, 3)" yields none and ends as the zero vector.
  static const std::regex number("(-*[0-9]+.[0-9]+)");
  std::vector<float> values;
  bool readable = true;
  for (auto it = std::sregex_iterator(vector.begin(), vector.end(), number); it != std::sregex_iterator(); ++it) {
    const std::string text = it->str();
    float v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The pattern's dot matches any character and its minus may repeat; such a match is
    // not a number, which the old code would have thrown on.
    if (ec != std::errc() || ptr != text.data() + text.size()) readable = false;
    values.push_back(v);
  }
  if (values.size() != 3 || !readable) {
    Debug::LogError("Error parsing string " + vector + " into a Vector3");
    return Vector3::zero();
  }
  return Vector3{values[0], values[1], values[2]};
}

}  // namespace MathUtils

}  // namespace cantoss
