// Cost of one evaluation of a designer curve and of a gradient, as the upgrade prices, the
// bars' colours and the eases of tweens ask for them: a curve of 8 keys read at spread
// times (Hermite, weighted Bezier, and beyond its keys with a loop), a gradient of 4 colour
// and 3 alpha keys. Expected: tens of nanoseconds; the weighted form costs more for
// solving its time.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"

namespace {

using namespace cantoss;

AnimationCurve EightKeys(bool weighted) {
  std::vector<Keyframe> keys;
  for (int i = 0; i < 8; ++i) {
    Keyframe k(i / 7.0f, (i % 3) * 0.5f, 0.3f * i, -0.2f * i);
    if (weighted) {
      k.weightedMode = Keyframe::WeightedMode::Both;
      k.inWeight = 0.6f;
      k.outWeight = 0.15f;
    }
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

void Evaluate(benchmark::State& state, const AnimationCurve& curve, float from, float to) {
  float t = from;
  const float step = (to - from) / 997.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.Evaluate(t));
    t += step;
    if (t > to) t = from;
  }
}

void BM_CurveHermite(benchmark::State& state) { Evaluate(state, EightKeys(false), 0, 1); }
void BM_CurveWeighted(benchmark::State& state) { Evaluate(state, EightKeys(true), 0, 1); }
void BM_CurveLooped(benchmark::State& state) {
  AnimationCurve curve = EightKeys(false);
  curve.postWrapMode = AnimationCurve::WrapMode::Loop;
  Evaluate(state, curve, 1, 40);
}

void BM_Gradient(benchmark::State& state) {
  Gradient g;
  g.SetKeys({{Color::red(), 0}, {Color::yellow(), 0.3f}, {Color::green(), 0.7f}, {Color::blue(), 1}},
            {{1, 0}, {0.5f, 0.5f}, {1, 1}});
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.Evaluate(t));
    t += 0.001f;
    if (t > 1) t = 0;
  }
}

BENCHMARK(BM_CurveHermite);
BENCHMARK(BM_CurveWeighted);
BENCHMARK(BM_CurveLooped);
BENCHMARK(BM_Gradient);

}  // namespace

BENCHMARK_MAIN();
