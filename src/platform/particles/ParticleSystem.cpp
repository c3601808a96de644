/*
 * Simulates a particle effect over time. Update hands the scaled frame time to Simulate, which
 * ages and moves the existing particles, runs emission over the same span and then checks whether
 * a finished play can end. Timed emission and manual Emit calls both create particles through
 * EmitOne, which draws its random values from _rng. _emitting says whether the cycle clock runs,
 * while _endPending holds the stop action back until the last particle is gone. Enabling and
 * disabling enter and remove the system from the ParticleRenderSystem, which reads the particles
 * to draw them.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/particles/ParticleCodecs.h"
#include "platform/particles/ParticleRenderSystem.h"
#include "platform/ui/Sprite.h"

namespace cantoss::particles {

namespace {

// A floor under the cycle length: with a duration of 0, RunEmission would take steps of no length
// and never use up its time.
constexpr float kMinimumDuration = 0.05f;
constexpr Vector3 kGravity(0.0f, -9.81f, 0.0f);
// A frame of huge scaled time must not spin: past this many cycles in one Simulate call,
// the rest of the time passes without emission.
constexpr int kMaxCyclesPerSimulate = 1000;

uint32_t SeedFrom(uint64_t id) {
  // splitmix64's finaliser: neighbouring ids give unrelated seeds.
  uint64_t z = id + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  const auto seed = static_cast<uint32_t>(z ^ (z >> 31));
  // Zero is a fixed point of xorshift: a generator seeded with it would return 0 for good.
  return seed != 0 ? seed : 0x6D2B79F5u;
}

}  // namespace

// --- playing -----------------------------------------------------------------

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  // The const_cast lets the const IsAlive share this list with Play, Stop and Clear, which change
  // the systems in it.
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  std::vector<ParticleSystem*> family = gameObject().GetComponentsInChildren<ParticleSystem>(true);
  // This one first, then the rest in hierarchy order.
  auto self = std::find(family.begin(), family.end(), this);
  // Moves this system to the front and keeps the others in order: [a, this, b] becomes [this, a,
  // b].
  if (self != family.end()) std::rotate(family.begin(), self, self + 1);
  return family;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  for (ParticleSystem* s : Family(withChildren)) s->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->_particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* s : Family(withChildren)) {
    if (s->_emitting || !s->_particles.empty()) return true;
  }
  return false;
}

// A call while emitting changes nothing, so the cycle does not restart. After emission has
// stopped, a new play may begin while old particles still fly; clearing _endPending then drops the
// earlier play's stop action.
void ParticleSystem::PlaySelf() {
  if (_emitting) return;
  _playing = true;
  _emitting = true;
  _endPending = false;
  _time = 0;
  _emitCarry = 0;
}

// The stop action does not run here, even when the particles are cleared: it waits for
// EndPlayIfDone in the next Simulate. A second Stop finds _playing false and does not ask for the
// action again.
void ParticleSystem::StopSelf(StopBehavior behavior) {
  if (_playing) _endPending = true;
  _playing = false;
  _emitting = false;
  if (behavior == StopBehavior::StopEmittingAndClear) _particles.clear();
}

void ParticleSystem::EndPlayIfDone() {
  if (!_endPending || !_particles.empty()) return;
  // The flags are reset before the action runs, so it happens once per play, and an onStopped
  // listener that calls Play starts a new play that nothing below undoes.
  _endPending = false;
  _playing = false;
  switch (stopAction) {
    case StopAction::None: break;
    case StopAction::Disable: gameObject().SetActive(false); break;
    case StopAction::Destroy: Engine::Current().Destroy(&gameObject()); break;
    case StopAction::Callback: onStopped.Invoke(); break;
  }
}

// --- emitting ----------------------------------------------------------------

float ParticleSystem::Random01() {
  // xorshift32: small, fast, and good enough for where a spark goes.
  if (_rng == 0) _rng = SeedFrom(GetInstanceID());
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  // The top 24 bits fit a float exactly, and scaling by 1 / (2^24 - 1) makes both 0 and 1 possible
  // results.
  return static_cast<float>(_rng >> 8) * (1.0f / 16777215.0f);
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

// Works whether or not the system is playing. Fewer than count may appear: the loop stops at
// maxParticles (capped by kParticleLimit, negative counts as 0), and a particle born dead still
// uses up a turn.
void ParticleSystem::Emit(const EmitParams& params, int count) {
  const auto limit = static_cast<size_t>(std::clamp(maxParticles, 0, kParticleLimit));
  for (int i = 0; i < count && _particles.size() < limit; ++i) EmitOne(&params);
}

// Picks a position and direction in the object's space, converts them to the simulation space and
// lets params replace single values. A position or velocity in params is in world space, so a
// Local system converts it back. A lifetime, size or colour from params replaces the system's own;
// for lifetime and size this also skips a random draw, which shifts the later draws of a seeded
// sequence.
void ParticleSystem::EmitOne(const EmitParams* params) {
  constexpr float kTwoPi = 2.0f * Mathf::PI;
  const float radius = std::max(shapeRadius, 0.0f);
  Vector3 position;
  Vector3 direction = Vector3::up();
  switch (shape) {
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere: {
      // An even height with an even turn spreads directions evenly over the sphere; the height
      // goes into y.
      const float z = 2.0f * Random01() - 1.0f;
      const float phi = kTwoPi * Random01();
      const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = Vector3(ring * std::cos(phi), z, ring * std::sin(phi));
      if (shape == EmitterShape::Hemisphere) direction.y = std::fabs(direction.y);
      // Volume grows with the cube of the radius, so the cube root keeps the ball evenly filled: a
      // draw of 0.5 lands at about 0.79 of the radius.
      position = direction * (radius * std::cbrt(Random01()));
      break;
    }
    case EmitterShape::Cone: {
      // Points spread evenly over the base disc; the farther out, the more they lean out.
      const float phi = kTwoPi * Random01();
      // Area grows with the square, hence the root: a draw of 0.25 lands at half the radius and,
      // with a shapeAngle of 30, leans out by 15 degrees.
      const float out = std::sqrt(Random01());
      const float tilt = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad * out;
      position = Vector3(std::cos(phi), 0.0f, std::sin(phi)) * (radius * out);
      direction = Vector3(std::cos(phi) * std::sin(tilt), std::cos(tilt), std::sin(phi) * std::sin(tilt));
      break;
    }
  }

  Particle p;
  const float speed = startSpeed.Evaluate(Random01());
  const Transform& t = transform();
  const bool world = simulationSpace == SimulationSpace::World;
  p.position = world ? t.TransformPoint(position) : position;
  p.velocity = (world ? t.TransformDirection(direction) : direction) * speed;
  if (params != nullptr && params->position) p.position = world ? *params->position : t.InverseTransformPoint(*params->position);
  if (params != nullptr && params->velocity) p.velocity = world ? *params->velocity : t.InverseTransformDirection(*params->velocity);

  p.startLifetime = params != nullptr && params->startLifetime ? *params->startLifetime : startLifetime.Evaluate(Random01());
  if (!(p.startLifetime > 0.0f)) return;  // born dead
  p.remainingLifetime = p.startLifetime;
  p.size = params != nullptr && params->startSize ? *params->startSize : startSize.Evaluate(Random01());
  p.rotation = startRotation.Evaluate(Random01());
  p.color = params != nullptr && params->startColor ? *params->startColor : startColor;
  _particles.push_back(p);
}

// Spends seconds in slices that end where the cycle ends. Looping with a duration of 1, a _time of
// 0.8 and 0.5 seconds to spend, it runs 0.8 to 1 and then 0 to 0.3, so a burst at time 0 fires on
// the wrap.
void ParticleSystem::RunEmission(float seconds) {
  const float cycle = std::max(duration, kMinimumDuration);
  const auto limit = static_cast<size_t>(std::clamp(maxParticles, 0, kParticleLimit));
  float remaining = seconds;
  for (int cycles = 0; _emitting && remaining > 0.0f && cycles < kMaxCyclesPerSimulate;) {
    const float from = _time;
    const float step = std::min(remaining, cycle - from);
    const float to = from + step;
    if (emissionEnabled) {
      // Bursts fire over [from, to): the frame that reaches a burst's time fires it once.
      for (const Burst& b : bursts) {
        if (b.time >= from && b.time < to) {
          for (int i = 0; i < b.count && _particles.size() < limit; ++i) EmitOne(nullptr);
        }
      }
      // An infinite rate would make _emitCarry infinite, and fmod would then turn it into NaN.
      if (rateOverTime > 0.0f && std::isfinite(rateOverTime)) {
        // The fraction is kept between frames: a rate of 10 with steps of 0.016 adds 0.16 each
        // time, so the first particle comes on the seventh step.
        _emitCarry += rateOverTime * step;
        while (_emitCarry >= 1.0f && _particles.size() < limit) {
          _emitCarry -= 1.0f;
          EmitOne(nullptr);
        }
        // Owed particles do not pile up while the system is full.
        _emitCarry = std::fmod(_emitCarry, 1.0f);
      }
    }
    _time = to;
    remaining -= step;
    // The allowance accepts a clock that rounding left just short of the end, instead of spending
    // another tiny slice on it.
    if (_time >= cycle - 1e-6f) {
      ++cycles;
      if (loop) {
        _time = 0;
      } else {
        _time = cycle;
        // Emission is over, but _playing stays true until EndPlayIfDone finds no particles left.
        _emitting = false;
        _endPending = true;
      }
    }
  }
}

// With zero, negative or non-finite seconds nothing moves, yet EndPlayIfDone still runs, so a
// pending stop completes even while time stands still.
void ParticleSystem::Simulate(float seconds) {
  if (seconds > 0.0f && std::isfinite(seconds)) {
    Vector3 gravity = kGravity * gravityModifier;
    // Local particles move in the object's axes; turning gravity into them keeps the pull straight
    // down in the world when the object is tilted.
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    std::erase_if(_particles, [&](Particle& p) {
      p.remainingLifetime -= seconds;
      if (p.remainingLifetime <= 0.0f) return true;
      // Velocity changes first and the position uses the new value: from rest, 0.1 seconds of full
      // gravity gives -0.981 and a drop of 0.0981.
      p.velocity = p.velocity + gravity * seconds;
      p.position = p.position + p.velocity * seconds;
      return false;
    });
    // Comes after the ageing pass, so particles born in this call keep their full lifetime and
    // stay at their birth position until the next one.
    RunEmission(seconds);
  }
  EndPlayIfDone();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return simulationSpace == SimulationSpace::World ? particle.position : transform().TransformPoint(particle.position);
}

// --- hooks -------------------------------------------------------------------

void ParticleSystem::Awake() {
  // A nonzero randomSeed gives the same sequence on each run; 0 falls back to the instance id.
  _rng = randomSeed != 0 ? SeedFrom(randomSeed) : SeedFrom(GetInstanceID());
}

void ParticleSystem::OnEnable() {
  ParticleRenderSystem::Get().Add(*this);
  // Despite its name, playOnAwake takes effect at every enable, so switching the object off and on
  // plays the effect again.
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // An effect switched off is over; its stop action does not run for it.
  _particles.clear();
  _playing = false;
  _emitting = false;
  _endPending = false;
  if (Engine* e = Engine::TryCurrent()) {
    if (auto* drawer = e->FindSystem<ParticleRenderSystem>()) drawer->Remove(*this);
  }
}

void ParticleSystem::Update() {
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Simulate(dt * simulationSpeed);
}

// --- registration ------------------------------------------------------------

CANTOSS_TYPE(Burst) {
  t.FullName("cantoss.particles.Burst");
  t.Field("time", &Burst::time);
  t.Field("count", &Burst::count);
}

CANTOSS_TYPE(ParticleSystem) {
  t.Base<Component>();
  t.FullName("cantoss.particles.ParticleSystem");
  t.Enum<SimulationSpace>({{"Local", 0}, {"World", 1}});
  t.Enum<StopAction>({{"None", 0}, {"Disable", 1}, {"Destroy", 2}, {"Callback", 3}});
  t.Enum<EmitterShape>({{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}});
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startRotation", &ParticleSystem::startRotation);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("stopAction", &ParticleSystem::stopAction);
  t.Field("randomSeed", &ParticleSystem::randomSeed);
  t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("bursts", &ParticleSystem::bursts);
  t.Field("sprite", &ParticleSystem::sprite);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("shapeRadius", &ParticleSystem::shapeRadius);
  t.Field("shapeAngle", &ParticleSystem::shapeAngle);
  t.Field("onStopped", &ParticleSystem::onStopped);
  using NoArgs = void (ParticleSystem::*)();
  // Play, Stop and Clear are overloaded; the casts select the forms without arguments, as the one
  // below selects Emit(int).
  t.Method("Play", static_cast<NoArgs>(&ParticleSystem::Play));
  t.Method("Stop", static_cast<NoArgs>(&ParticleSystem::Stop));
  t.Method("Clear", static_cast<NoArgs>(&ParticleSystem::Clear));
  t.Method("Emit", static_cast<void (ParticleSystem::*)(int)>(&ParticleSystem::Emit));
}

}  // namespace cantoss::particles
