#pragma once
// Scene-data forms of the particle value types, for registrations that name them (the
// reader lives in ParticleCodecs.cpp).
//   MinMaxCurve   2.5  |  [1, 3]  |  {"min": 1, "max": 3, "multiplier": 0.5}
#include <string>

#include "platform/engine/Registration.h"
#include "platform/particles/ParticleTypes.h"

namespace cantoss {

template <>
struct FieldCodec<particles::MinMaxCurve> {
  static std::string Read(const nlohmann::json& j, particles::MinMaxCurve& v, LoadContext& ctx);
};

}  // namespace cantoss
