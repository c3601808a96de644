#include "platform/deform/BendScrollDeformer.h"

#include <cmath>

#include "platform/engine/Assert.h"
#include "platform/engine/Registration.h"

namespace cantoss::deform {

float BendScrollDeformer::lowerBend() const { return center - Mathf::Max(gap, 0.0f) * 0.5f; }

float BendScrollDeformer::upperBend() const { return center + Mathf::Max(gap, 0.0f) * 0.5f; }

Vector3 BendScrollDeformer::DeformPoint(Vector3 p) const {
  if (!(radius > 0.0f)) return p;
  const float lower = lowerBend();
  const float upper = upperBend();
  float bend = 0;
  float side = 0;  // +1 past the upper bend, -1 past the lower one
  if (p.y > upper) {
    bend = upper;
    side = 1;
  } else if (p.y < lower) {
    bend = lower;
    side = -1;
  } else {
    return p;
  }
  // The roll's axis is at (y = bend, z = -radius); a point s metres past the bend has gone
  // s / radius radians round it, at its own distance from the axis.
  const float s = (p.y - bend) * side;
  const float angle = s / radius;
  const float distance = radius + p.z;
  return {p.x, bend + side * distance * std::sin(angle), -radius + distance * std::cos(angle)};
}

void BendScrollDeformer::Deform(std::span<const Vector3> rest, std::span<Vector3> out) const {
  CANTOSS_ASSERT(rest.size() == out.size(), "a mesh is deformed into a buffer of another size");
  const size_t n = rest.size() < out.size() ? rest.size() : out.size();
  for (size_t i = 0; i < n; ++i) out[i] = DeformPoint(rest[i]);
}

CANTOSS_TYPE(BendScrollDeformer) {
  t.Base<Component>();
  t.FullName("cantoss.deform.BendScrollDeformer");
  t.Field("gap", &BendScrollDeformer::gap);
  t.Field("radius", &BendScrollDeformer::radius);
  t.Field("center", &BendScrollDeformer::center);
  t.Method("SetGap", &BendScrollDeformer::SetGap);
}

}  // namespace cantoss::deform
