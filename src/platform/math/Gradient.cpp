/*
 * Evaluates a colour gradient by looking up the colour keys and the alpha keys separately at the
 * same time. SetKeys clamps and sorts the keys before storing them, and Locate depends on that
 * order, so keys must not reach the vectors another way.
 */
#include "platform/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace cantoss {

namespace {

// One channel set (colour or alpha) at time t, keys sorted: the index of the key at or
// after t, and how far t is from the key before it towards that key.
template <class Key>
void Locate(const std::vector<Key>& keys, float t, size_t& right, float& along) {
  // The strict comparison makes a time exactly on a key find that key. With keys at 0, 0.5, 0.5
  // and 1, time 0.5 finds the first of the pair, while 0.6 blends from the second with along =
  // 0.2.
  right = 0;
  while (right < keys.size() && keys[right].time < t) ++right;
  along = 1;
  if (right == 0 || right == keys.size()) return;
  const float span = keys[right].time - keys[right - 1].time;
  along = span > 0 ? (t - keys[right - 1].time) / span : 1;
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  // NaN is handled apart because std::clamp would pass it through.
  const float t = std::isnan(time) ? 0 : std::clamp(time, 0.0f, 1.0f);
  Color out = Color::white();
  if (!_colorKeys.empty()) {
    size_t right;
    float along;
    Locate(_colorKeys, t, right, along);
    Color c;
    if (right == _colorKeys.size()) c = _colorKeys.back().color;
    else if (right == 0 || mode == GradientMode::Fixed) c = _colorKeys[right].color;
    else c = Color::LerpUnclamped(_colorKeys[right - 1].color, _colorKeys[right].color, along);
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!_alphaKeys.empty()) {
    size_t right;
    float along;
    Locate(_alphaKeys, t, right, along);
    if (right == _alphaKeys.size()) out.a = _alphaKeys.back().alpha;
    else if (right == 0 || mode == GradientMode::Fixed) out.a = _alphaKeys[right].alpha;
    else out.a = _alphaKeys[right - 1].alpha + (_alphaKeys[right].alpha - _alphaKeys[right - 1].alpha) * along;
  }
  return out;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // NaN times must go before sorting, as they would break the strict ordering that stable_sort
  // requires.
  for (auto& k : colorKeys) k.time = std::isnan(k.time) ? 0 : std::clamp(k.time, 0.0f, 1.0f);
  for (auto& k : alphaKeys) k.time = std::isnan(k.time) ? 0 : std::clamp(k.time, 0.0f, 1.0f);
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
  _colorKeys = std::move(colorKeys);
  _alphaKeys = std::move(alphaKeys);
}

}  // namespace cantoss
