#pragma once
// AnimationCurve: a value keyed over time, for designer curves (upgrade prices and amounts,
// eases of highlights and pulses). Between two keys the curve is a cubic: the Hermite form
// of the keys' values and tangents, or, where a key is weighted on the side facing the
// segment, the Bezier form whose handles reach that weight's share of the segment's time
// along the tangent. A weight of 1/3 on both sides gives exactly the Hermite cubic.
//
//   AnimationCurve price = AnimationCurve::Linear(0, 100, 1, 900);
//   price.postWrapMode = AnimationCurve::WrapMode::Clamp;
//   float cost = price.Evaluate(level / 10.0f);   // 900 past the last key
//
// Before the first key and after the last the wrap modes decide: Clamp holds the end key's
// value, Loop repeats the keyed span, PingPong runs it back and forth. No keys: 0 at every
// time; one key: its value. An infinite tangent on either side of a segment holds the left
// key's value up to the right key (a step). Keys are kept in increasing time order.
#include <cstdint>
#include <utility>
#include <vector>

namespace cantoss {

struct Keyframe {
  enum class WeightedMode : uint8_t {
    None,  // both sides use the Hermite form's implied weight of 1/3
    In,    // inWeight applies
    Out,   // outWeight applies
    Both,
  };
  static constexpr float kDefaultWeight = 1.0f / 3.0f;

  float time = 0;
  float value = 0;
  // Slopes in value units per time unit, arriving at and leaving the key.
  float inTangent = 0;
  float outTangent = 0;
  // Share (0..1) of the neighbouring segment's time that the handle reaches.
  float inWeight = kDefaultWeight;
  float outWeight = kDefaultWeight;
  WeightedMode weightedMode = WeightedMode::None;

  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}

  bool inWeighted() const { return weightedMode == WeightedMode::In || weightedMode == WeightedMode::Both; }
  bool outWeighted() const { return weightedMode == WeightedMode::Out || weightedMode == WeightedMode::Both; }
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  enum class WrapMode : uint8_t { Clamp, Loop, PingPong };

  AnimationCurve() = default;
  // The keys are taken in the order given; they must already be in increasing time order
  // (the data reader checks it, AddKey keeps it).
  explicit AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {}

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }
  // Inserts the key in time order; -1 (and nothing added) when a key has that time already.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key `index` by `key`, moved to its place in time order; returns its new
  // index, or -1 (nothing changed) when another key has that time or there is no such key.
  int MoveKey(int index, const Keyframe& key);
  // Nothing for an index that is not a key.
  void RemoveKey(int index);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); a constant of
  // valueStart when the two times are equal.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same two ends with flat tangents: slow out of the first, slow into the second.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace cantoss
