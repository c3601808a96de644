#pragma once
// BendScrollDeformer: rolls a flat sheet (a scroll of paper, a carpet) up at both ends, with
// a flat stretch of `gap` metres between the two bends. Widening the gap unrolls the scroll;
// the swipe scroll drives it from 0.11 to 0.6 as the player swipes.
//
// The sheet lies in its object's local x-y plane and runs along local y. The bends cross
// it at y = center - gap/2 and y = center + gap/2. Between them points stay where they are;
// beyond each bend the sheet winds round a cylinder of `radius` whose axis runs along local
// x, curling towards local -z (towards a camera that looks along +z). Distances along the
// sheet are kept: a point s metres past a bend ends up s metres along the curl. A point
// off the sheet (local z = h) winds at radius + h, so a sheet with thickness stays solid.
// A long sheet keeps winding on the same cylinder.
//
// This component only holds the shape and maps points; whoever draws the mesh maps its
// rest vertices through DeformPoint when the fields have changed. Fields may be edited at
// any time (scene data, tweens, game code); nothing is cached.
#include <span>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"

namespace cantoss::deform {

class BendScrollDeformer : public Component {
 public:
  // Metres of flat sheet between the two bends; values below 0 count as 0.
  float gap = 0.6f;
  // Metres; the radius of the rolls. 0 or less leaves the sheet flat (no curl).
  float radius = 0.05f;
  // Local y, metres, of the middle of the flat stretch.
  float center = 0.0f;

  void SetGap(float value) { gap = value; }
  // Local y of the two bends.
  float lowerBend() const;
  float upperBend() const;

  // Where a point of the undeformed sheet (local space) goes.
  Vector3 DeformPoint(Vector3 localPoint) const;
  // Maps each point of rest into out (same size; out may be rest itself).
  void Deform(std::span<const Vector3> rest, std::span<Vector3> out) const;
};

}  // namespace cantoss::deform
