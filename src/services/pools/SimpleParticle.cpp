#include "services/pools/SimpleParticle.h"

#include <stdexcept>

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

namespace {

// The authored range stays; only the multiplier changes, so the size can be put back.
void ScaleStartSize(particles::ParticleSystem& system, float s) {
  if (s == 0.0f) throw std::invalid_argument("The value cannot be 0");
  system.startSize = particles::MinMaxCurve(system.startSize.min, system.startSize.max, s);
}

}  // namespace

void SimpleParticle::Awake() {
  // The editor fills an empty main system with the one on this object; scene data has no
  // editor, so it happens here.
  if (!particle) particle = Ref<particles::ParticleSystem>(GetComponent<particles::ParticleSystem>());
  if (const particles::ParticleSystem* main = particle.get()) mainStartSize = main->startSize;
  startSizes.clear();
  startSizes.reserve(childParticles.size());
  for (const auto& child : childParticles) {
    startSizes.push_back(child ? child->startSize : particles::MinMaxCurve());
  }
}

void SimpleParticle::Setup(float uniformScale, const Color& targetColor, std::function<void()> onDisabled) {
  _onDisabled = std::move(onDisabled);
  _color = targetColor;
  if (particles::ParticleSystem* main = particle.get()) {
    main->startColor = _color;
    ScaleStartSize(*main, uniformScale);
  }
  for (const auto& ref : childParticles) {
    particles::ParticleSystem* child = ref.get();
    if (child == nullptr) continue;
    child->startColor = _color;
    ScaleStartSize(*child, uniformScale);
  }
}

void SimpleParticle::SetupDisable(std::function<void()> onDisabled) { _onDisabled = std::move(onDisabled); }

void SimpleParticle::OnDisable() {
  if (particles::ParticleSystem* main = particle.get()) main->startSize = mainStartSize;
  for (size_t i = 0; i < childParticles.size() && i < startSizes.size(); ++i) {
    if (particles::ParticleSystem* child = childParticles[i].get()) child->startSize = startSizes[i];
  }
  // Cleared before it runs: a callback that switches things off again must not run twice.
  std::function<void()> done = std::move(_onDisabled);
  _onDisabled = nullptr;
  if (done) done();
}

CANTOSS_TYPE(SimpleParticle) {
  t.Base<Component>();
  t.Field("particle", &SimpleParticle::particle);
  t.Field("childParticles", &SimpleParticle::childParticles);
}

}  // namespace cantoss
