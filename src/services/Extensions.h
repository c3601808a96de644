#pragma once
// Random selection, shuffling and rounding helpers the game calls from many places.
// Draws use the engine's shared generator: an integer draw between min and max gives
// min <= r < max, a float draw min <= r <= max, a unit draw 0 <= r <= 1.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/math/Math.h"

namespace cantoss {

namespace Extensions {

// The element at one integer draw between 0 and count. An empty list is outside the contract.
template <class T>
const T& PickRandom(const std::vector<T>& list) {
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}
template <class T, size_t N>
const T& PickRandom(const std::array<T, N>& array) {
  return array[static_cast<size_t>(Random::Range(0, static_cast<int>(N)))];
}
// A key of the map, at a position drawn the same way, in the map's enumeration order.
template <class K, class V, class C>
const K& PickRandomKey(const std::map<K, V, C>& map) {
  auto it = map.begin();
  std::advance(it, Random::Range(0, static_cast<int>(map.size())));
  return it->first;
}

// min(qty, count) distinct elements in random order. A fresh generator seeded from the
// clock (not the shared one) keys every element; a stable sort by key orders them.
template <class T>
std::vector<T> PickRandom(const std::vector<T>& list, int qty) {
  std::mt19937 fresh(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int32_t> key(0, INT32_MAX);
  std::vector<std::pair<int32_t, size_t>> keyed;
  keyed.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) keyed.emplace_back(key(fresh), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const size_t take = std::min(list.size(), static_cast<size_t>(std::max(qty, 0)));
  std::vector<T> out;
  out.reserve(take);
  for (size_t i = 0; i < take; ++i) out.push_back(list[keyed[i].second]);
  return out;
}

// qty independent picks (repeats allowed); an empty source gives an empty list.
template <class T>
std::vector<T> PickRandomWithDuplicates(const std::vector<T>& list, int qty) {
  std::vector<T> out;
  if (list.empty()) return out;
  for (int i = 0; i < qty; ++i) out.push_back(PickRandom(list));
  return out;
}

// Fisher-Yates from the end, one integer draw per step: k in [0, n), then swap k and n-1.
template <class T>
void Shuffle(std::vector<T>& list) {
  size_t n = list.size();
  while (n > 1) {
    const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(n)));
    --n;
    std::swap(list[k], list[n]);
  }
}

// The index chosen with probability proportional to its weight (weights <= 0 are never
// chosen and do not count); -1 for no weights or when nothing can be chosen.
int GetRandomWeightedIndex(const std::vector<float>& weights);
int GetRandomWeightedIndex(const std::vector<int32_t>& weights);

// Round-to-multiple of value with step roundUp (never below the step), as int32.
int32_t RoundUp(float value, float roundUp);
int32_t RandomRangeRoundUp(float valueMin, float valueMax, float roundUp);

// A point drawn in the box, moved to the nearest navigation-mesh point within maxDistance
// when there is one.
Vector3 GetPointWithinBounds(const Bounds& bounds, float maxDistance);
// x and z drawn in the box, dropped onto what a ray straight down from the box's top (as
// long as the box is high) hits, then moved to the navigation mesh as above. Draws again
// while the ray finds nothing, up to kMaxGroundTries times; then the last draw at the box's
// centre height.
Vector3 GetPointWithinBoundsXZ(const Bounds& bounds, float maxDistance);
inline constexpr int kMaxGroundTries = 64;

}  // namespace Extensions

namespace MathUtils {

int32_t RoundToValue(int32_t currency, float value);
int32_t RandomRangeRoundUp(float valueMin, float valueMax, float roundUp);
float RoundUpHalfDecimal(float value);
// currency modulo value with the sign of currency. value must not be 0 (0 is returned then).
int32_t GetRemainder(int32_t currency, int32_t value);
int64_t Clamp(int64_t value, int64_t min, int64_t max);
float Map(float value, float startA, float endA, float startB, float endB);
// A jump to the opposite end when out of range, not a modulo.
float Wrap(float value, float min, float max);
float AngleDifference(float angleA, float angleB);
bool NearlyEqual(float a, float b, float epsilon);
float SignedAngleXZ(const Quaternion& q1, const Quaternion& q2);
// The three numbers of a text such as "(1.5, -2.25, 3.0)"; the zero vector, and an error
// in the log, when it does not hold exactly three.
Vector3 Parse(const std::string& vector);

}  // namespace MathUtils

}  // namespace cantoss
