#pragma once
// ParticleSystem: a simple CPU particle effect. This component only simulates its
// particles; ParticleRenderSystem draws the live ones each frame (camera-facing billboards
// in the world, or screen quads when the object is under a UI Canvas) with `sprite`, or a
// soft round dot when it has none.
//
// A play runs in cycles of `duration` seconds: over each cycle the system emits
// `rateOverTime` particles per second and the bursts at their times; a looping system
// starts the next cycle at once, another stops emitting at the end of its first. Each frame
// (Update, on scaled time unless useUnscaledTime) every live particle ages by the frame
// time, dies when its life is used up, falls by gravity (0, -9.81, 0) times
// gravityModifier and moves by its velocity; then the frame's new particles are emitted.
// Emit adds particles at once, whether the system plays or not.
//
// Playing and stopping follow the usual particle-system rules: Play on a system that plays
// changes nothing; Stop ends emission (and, with StopEmittingAndClear, the live
// particles); a play has ended once emission has stopped (by Stop, or at the end of a
// non-looping cycle) and no particle is left: isPlaying turns false then, and the stop
// action runs once. Switching the object off clears the system; switching it on again
// plays it when playOnAwake is set.
//
// The withChildren forms reach every ParticleSystem below this object too (inactive ones
// included), this one first. Fields are scene data and may change at any time; each new
// particle reads them as they stand.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Math.h"
#include "platform/particles/ParticleTypes.h"

namespace cantoss::ui {
class Sprite;  // platform/ui/Sprite.h
}  // namespace cantoss::ui

namespace cantoss::particles {

class ParticleSystem : public Component {
 public:
  // Hard ceiling on maxParticles, whatever scene data asks for.
  static constexpr int kParticleLimit = 10000;

  // --- main ---
  float duration = 5.0f;  // seconds per cycle; values below 0.05 count as 0.05
  bool loop = true;
  bool playOnAwake = true;
  MinMaxCurve startLifetime = 5.0f;  // seconds
  MinMaxCurve startSpeed = 5.0f;     // metres per second, along the shape's direction
  MinMaxCurve startSize = 1.0f;      // metres
  MinMaxCurve startRotation = 0.0f;  // degrees
  Color startColor = Color::white();
  float gravityModifier = 0.0f;  // share of gravity the particles feel
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool useUnscaledTime = false;
  float simulationSpeed = 1.0f;  // multiplies the frame time
  int maxParticles = 1000;       // emission past this is dropped
  StopAction stopAction = StopAction::None;
  // 0: a seed of its own, different for each system.
  uint32_t randomSeed = 0;

  // --- emission ---
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<Burst> bursts;

  // --- look ---
  // The picture of each particle, tinted by its colour; empty: a soft white dot. Scene
  // data names a sprite of the UI atlas ("coin") or of another atlas ("path.json#name").
  Ref<ui::Sprite> sprite;

  // --- shape ---
  EmitterShape shape = EmitterShape::Cone;
  float shapeRadius = 1.0f;  // metres
  float shapeAngle = 25.0f;  // degrees, the cone's half-opening

  // Raised when a play ends and stopAction is Callback.
  Event<> onStopped;

  // The forms without arguments reach the children; scene wiring calls them by name.
  void Play() { Play(true); }
  void Play(bool withChildren);
  void Stop() { Stop(true); }
  void Stop(bool withChildren, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear() { Clear(true); }
  void Clear(bool withChildren);
  // count particles now, from the shape, with the start values (count <= 0: none).
  void Emit(int count);
  void Emit(const EmitParams& params, int count);

  // Playing: from Play until the play has ended (see the top of this file).
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool isStopped() const { return !_playing; }
  // Has particles or will emit more; with children, any of them does.
  bool IsAlive(bool withChildren = true) const;
  bool isAlive() const { return IsAlive(true); }

  int particleCount() const { return static_cast<int>(_particles.size()); }
  // Seconds into the current cycle.
  float time() const { return _time; }
  int burstCount() const { return static_cast<int>(bursts.size()); }

  // The live particles, valid until the system next changes (an Update, Emit, Clear).
  std::span<const Particle> particles() const { return _particles; }
  // Where a particle of this system is in the world.
  Vector3 WorldPosition(const Particle& particle) const;

  // Advances the system by seconds now (what Update does with the frame time).
  void Simulate(float seconds);

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<ParticleSystem*> Family(bool withChildren) const;
  void PlaySelf();
  void StopSelf(StopBehavior behavior);
  void EmitOne(const EmitParams* params);
  void RunEmission(float seconds);
  void EndPlayIfDone();
  float Random01();

  std::vector<Particle> _particles;
  float _time = 0;           // into the cycle
  float _emitCarry = 0;      // fractional particles owed by rateOverTime
  bool _playing = false;
  bool _emitting = false;
  bool _endPending = false;    // a play stopped emitting; the stop action waits for its particles
  uint32_t _rng = 0;
};

}  // namespace cantoss::particles
