/*
 * Turns the object each frame by its rate times the frame's duration, so speed does not depend on
 * frame rate: 45 degrees a second over 0.02 s is 0.9 degrees.
 */
#include "services/Rotator.h"

#include "platform/engine/Registration.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace cantoss {

void Rotator::Update() {
  const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  transform().Rotate(degreesPerSecond * dt);
}

CANTOSS_TYPE(Rotator) {
  t.Base<Component>();
  t.Field("degreesPerSecond", &Rotator::degreesPerSecond);
  t.Field("unscaledTime", &Rotator::unscaledTime);
}

}  // namespace cantoss
