/*
 * Turns its object, late in each frame, towards the weighted mean position of its sources, and
 * leaves the rotation alone when there is no usable aim.
 */
#include "match/prizes/LookAtConstraint.h"

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

int LookAtConstraint::AddSource(const ConstraintSource& source) {
  sources.push_back(source);
  return static_cast<int>(sources.size()) - 1;
}

// Later sources move down by one, so indices that AddSource returned for them no longer fit: after
// removing 0, the source at 2 is at 1.
void LookAtConstraint::RemoveSource(int index) {
  if (index < 0 || index >= sourceCount()) return;
  sources.erase(sources.begin() + index);
}

void LookAtConstraint::LateUpdate() {
  // The negated comparison also stops a NaN weight, which "weight <= 0" would let through.
  if (!constraintActive || !(weight > 0)) return;
  Vector3 sum;
  float total = 0;
  for (const ConstraintSource& s : sources) {
    const Transform* t = s.sourceTransform.get();
    if (t == nullptr || !(s.weight > 0)) continue;
    sum += t->position() * s.weight;
    total += s.weight;
  }
  if (!(total > 0)) return;
  // Dividing by the total makes only the ratio of weights count: x = 0 at weight 1 and x = 4 at
  // weight 3 aim at x = 3.
  const Vector3 direction = sum / total - transform().position();
  // Standing on the source, or looking straight along the up axis: no aim to take.
  if (direction.sqrMagnitude() < 1e-10f || Vector3::Cross(direction, worldUpVector).sqrMagnitude() < 1e-10f) return;
  const Quaternion aimed = Quaternion::LookRotation(direction, worldUpVector) * Quaternion::Euler(rotationOffset);
  // The blend starts from the current rotation, so at weight 0.5 half of the remaining angle is
  // closed in each frame.
  transform().SetRotation(weight >= 1 ? aimed : Quaternion::Slerp(transform().rotation(), aimed, weight));
}

CANTOSS_TYPE(ConstraintSource) {
  t.Field("sourceTransform", &ConstraintSource::sourceTransform);
  t.Field("weight", &ConstraintSource::weight);
}

CANTOSS_TYPE(LookAtConstraint) {
  t.Base<Component>();
  t.Field("constraintActive", &LookAtConstraint::constraintActive);
  t.Field("weight", &LookAtConstraint::weight);
  t.Field("rotationOffset", &LookAtConstraint::rotationOffset);
  t.Field("worldUpVector", &LookAtConstraint::worldUpVector);
  t.Field("sources", &LookAtConstraint::sources);
}

}  // namespace cantoss
