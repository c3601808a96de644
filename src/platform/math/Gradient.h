#pragma once
// Gradient: a colour keyed over a time of 0..1 (a bar coloured by its progress, an outline
// by its charge). Colour keys give r, g, b; alpha keys give the alpha; each set is
// evaluated on its own and the two are put together.
//
//   Gradient g;
//   g.SetKeys({{Color::red(), 0}, {Color::green(), 1}}, {{1, 0}, {0.5f, 1}});
//   Color c = g.Evaluate(0.25f);   // 3/4 red, 1/4 green, alpha 0.875
//
// Blend mode runs straight (linear) between neighbouring keys; Fixed mode holds each key's
// value from the key before it up to the key itself, so the colour jumps at every key's
// time. Before the first key and after the last the end key holds; times outside 0..1
// count as 0 or 1. With no colour keys the colour is white, with no alpha keys the alpha 1.
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"

namespace cantoss {

struct GradientColorKey {
  Color color;  // its alpha is not used
  float time = 0;
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode : uint8_t { Blend, Fixed };

class Gradient {
 public:
  GradientMode mode = GradientMode::Blend;

  Color Evaluate(float time) const;

  // Takes both key sets, their times clamped to 0..1 and put in increasing order (keys of
  // equal time keep the order given).
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> _colorKeys;
  std::vector<GradientAlphaKey> _alphaKeys;
};

}  // namespace cantoss
