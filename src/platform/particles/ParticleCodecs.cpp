/*
 * Turns a JSON number, pair or object into a MinMaxCurve, returning an empty string on success and
 * a message otherwise; v is assigned only after the whole value has been accepted, so a failed
 * read leaves it unchanged.
 */
#include "platform/particles/ParticleCodecs.h"

#include "platform/engine/FieldCodec.h"

namespace cantoss {

std::string FieldCodec<particles::MinMaxCurve>::Read(const nlohmann::json& j, particles::MinMaxCurve& v, LoadContext& ctx) {
  if (j.is_number()) {
    v = particles::MinMaxCurve(j.get<float>());
    return {};
  }
  if (j.is_array()) {
    if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return "expected [min, max], got " + j.dump().substr(0, 60);
    v = particles::MinMaxCurve(j[0].get<float>(), j[1].get<float>());
    return {};
  }
  if (j.is_object()) {
    particles::MinMaxCurve out;
    for (const auto& [key, value] : j.items()) {
      float* target = key == "min" ? &out.min : key == "max" ? &out.max : key == "multiplier" ? &out.multiplier : nullptr;
      if (target == nullptr) return "unknown member '" + key + "' (a curve has min, max and multiplier)";
      std::string error = FieldCodec<float>::Read(value, *target, ctx);
      if (!error.empty()) return key + ": " + error;
    }
    // {"min": 2} alone is the constant 2.
    if (!j.contains("max")) out.max = out.min;
    // Likewise {"max": 3} is the constant 3. With neither given, as in a lone multiplier, both
    // ends take the default min.
    if (!j.contains("min")) out.min = out.max;
    v = out;
    return {};
  }
  return "expected a number, [min, max] or {\"min\", \"max\", \"multiplier\"}, got " + j.dump().substr(0, 60);
}

}  // namespace cantoss
