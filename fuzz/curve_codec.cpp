// Arbitrary bytes read as a curve and as a gradient field. Whatever the bytes: no crash, an
// error or a value (never both), a curve's keys in increasing time order, weights within
// 0..1, and evaluation that answers at any time, the odd ones included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/CurveCodecs.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Json.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr float kTimes[] = {-1e30f, -3.5f, -1, 0, 0.25f, 0.5f, 0.999f, 1, 1.5f, 7.25f, 1e30f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Through the loaders' own parser, which refuses nesting deeper than a scene may go.
  nlohmann::json j;
  std::string error;
  if (!cantoss::ParseJson(std::string(reinterpret_cast<const char*>(data), size), j, error)) return 0;
  cantoss::LoadContext ctx("fuzz.json");

  cantoss::AnimationCurve curve;
  if (cantoss::FieldCodec<cantoss::AnimationCurve>::Read(j, curve, ctx).empty()) {
    const auto& keys = curve.keys();
    for (size_t i = 0; i < keys.size(); ++i) {
      Check(std::isfinite(keys[i].time) && std::isfinite(keys[i].value));
      Check(keys[i].inWeight >= 0 && keys[i].inWeight <= 1 && keys[i].outWeight >= 0 && keys[i].outWeight <= 1);
      if (i > 0) Check(keys[i].time > keys[i - 1].time);
    }
    for (float t : kTimes) (void)curve.Evaluate(t);
  } else {
    Check(curve.length() == 0);
  }

  cantoss::Gradient gradient;
  if (cantoss::FieldCodec<cantoss::Gradient>::Read(j, gradient, ctx).empty()) {
    for (const auto& k : gradient.colorKeys()) Check(k.time >= 0 && k.time <= 1);
    for (float t : kTimes) {
      const cantoss::Color c = gradient.Evaluate(t);
      Check(c.a >= 0 && c.a <= 1);
    }
  } else {
    Check(gradient.colorKeys().empty() && gradient.alphaKeys().empty());
  }
  return 0;
}
