#pragma once
// Scene- and data-file forms of the keyed maths types, for the registrations that name them
// (the readers live in CurveCodecs.cpp).
//
// AnimationCurve
//   2.5                                   a constant
//   [[0, 0], [0.5, 2], [1, 1]]            keys as [time, value]: straight lines between them
//   [[0, 0, 0, 4], [1, 1, 0.5, 0]]        [time, value, inTangent, outTangent]
//   {"keys": [...], "preWrapMode": "Clamp", "postWrapMode": "Loop"}
//   a key may also be {"time": 0, "value": 1, "inTangent": 0, "outTangent": 2,
//                      "inWeight": 0.5, "outWeight": 0.2, "weightedMode": "Both"}
// A tangent left out is the slope of the straight line to the neighbouring key on that side
// (the other side's at the ends), so keys alone draw the line through them. A weight given
// makes its side weighted unless weightedMode says otherwise. Keys go in increasing time
// order; wrap modes are Clamp, Loop or PingPong; weights lie in 0..1.
//
// Gradient (times in 0..1, in order)
//   [[0, "#FF0000"], [1, [0, 1, 0, 0.5]]]  [time, colour]: a colour key and an alpha key each
//   {"colorKeys": [[0, "red"], {"time": 1, "color": "#00FF00"}],
//    "alphaKeys": [[0, 1], {"time": 1, "alpha": 0}], "mode": "Blend"}   mode: Blend or Fixed
#include <string>

#include "platform/engine/Registration.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"

namespace cantoss {

template <>
struct FieldCodec<AnimationCurve> {
  static std::string Read(const nlohmann::json& j, AnimationCurve& v, LoadContext& ctx);
};

template <>
struct FieldCodec<Gradient> {
  static std::string Read(const nlohmann::json& j, Gradient& v, LoadContext& ctx);
};

}  // namespace cantoss
