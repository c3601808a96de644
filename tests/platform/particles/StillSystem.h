#pragma once
// The particle tests' system: still, emitting only when told (no play on awake, no rate, no
// speed), from a single point, its particles living `lifetime` seconds.
#include "platform/engine/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace cantoss::particles {

inline ParticleSystem& MakeStillSystem(const char* name, Transform* parent, float lifetime) {
  GameObject& go = GameObject::Create(name, parent);
  go.SetActive(false);  // so that the fields are set before it wakes
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.rateOverTime = 0;
  ps.startSpeed = 0.0f;
  ps.startLifetime = lifetime;
  ps.shapeRadius = 0;
  go.SetActive(true);
  return ps;
}

}  // namespace cantoss::particles
