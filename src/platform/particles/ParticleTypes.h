#pragma once
// The value types of the particle system: start values drawn per particle, bursts, the
// live particle the renderer reads, and the overrides of a single Emit call.
#include <cstdint>
#include <optional>

#include "platform/math/Math.h"

namespace cantoss::particles {

// A start value drawn for each new particle: uniformly between min and max (both
// included), times multiplier. A plain number in scene data sets min = max. Scaling a
// system's start size for one play changes only the multiplier, so the authored range
// can be put back.
struct MinMaxCurve {
  float min = 0;
  float max = 0;
  float multiplier = 1;

  constexpr MinMaxCurve() = default;
  constexpr MinMaxCurve(float constant) : min(constant), max(constant) {}  // NOLINT: a number is a constant curve
  constexpr MinMaxCurve(float lo, float hi, float scale = 1) : min(lo), max(hi), multiplier(scale) {}

  // t in 0..1 picks the point of the range.
  constexpr float Evaluate(float t) const { return (min + (max - min) * t) * multiplier; }
  friend constexpr bool operator==(const MinMaxCurve&, const MinMaxCurve&) = default;
};

// A number of particles emitted at once, `time` seconds into each cycle of the system.
struct Burst {
  using CantossSerializable = void;
  float time = 0;  // seconds from the start of the cycle
  int count = 30;
};

enum class SimulationSpace : int32_t {
  Local = 0,  // particles move with the object
  World = 1,  // particles stay where they were emitted
};

// What the system does to its object once an ended play has no particle left.
enum class StopAction : int32_t {
  None = 0,
  Disable = 1,   // switches the object off
  Destroy = 2,   // destroys the object
  Callback = 3,  // raises onStopped
};

enum class StopBehavior : int32_t {
  StopEmitting = 0,          // live particles run out their lives
  StopEmittingAndClear = 1,  // and go at once
};

// Where new particles start and which way they go, in the object's local space.
enum class EmitterShape : int32_t {
  Sphere = 0,      // anywhere inside a ball of shapeRadius, moving outwards
  Hemisphere = 1,  // the upper (+y) half of that ball
  Cone = 2,        // from a disc of shapeRadius across local y, opening by shapeAngle about +y
};

// One live particle. Positions and velocities are in the system's simulation space
// (ParticleSystem::WorldPosition converts).
struct Particle {
  Vector3 position;         // metres
  Vector3 velocity;         // metres per second
  float startLifetime = 0;  // seconds
  float remainingLifetime = 0;
  float size = 1;           // metres, the billboard's width and height
  float rotation = 0;       // degrees, about the view axis
  Color color = Color::white();

  // 0 when just born, 1 when about to die.
  float normalizedAge() const {
    return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f;
  }
};

// Overrides for particles made by one Emit call; unset values come from the system.
// Position and velocity are in world space whatever the simulation space.
struct EmitParams {
  std::optional<Vector3> position;
  std::optional<Vector3> velocity;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
  std::optional<Color> startColor;
};

}  // namespace cantoss::particles
