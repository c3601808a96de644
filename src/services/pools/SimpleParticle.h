#pragma once
// A particle effect that the particles pooler plays: a main particle system, further
// systems that follow it, and the start sizes they were authored with.
//
// A colour play (Setup) recolours every system and scales its start size; switching the
// effect's object off puts the authored sizes back and runs the one-shot completion
// callback, which the pooler uses to take the instance back. What switches a played effect
// off is the effect's own data (a stop action of Disable, for one).
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"
#include "platform/particles/ParticleSystem.h"

namespace cantoss {

class SimpleParticle : public Component {
 public:
  // The main system; when scene data leaves it empty, the system on this object.
  Ref<particles::ParticleSystem> particle;
  // Further systems that follow the main one.
  std::vector<Ref<particles::ParticleSystem>> childParticles;
  // Start sizes as authored, captured when the component is created.
  particles::MinMaxCurve mainStartSize;
  std::vector<particles::MinMaxCurve> startSizes;  // one per child
  // The colour of the current play.
  Color _color = Color::white();
  // Runs once when the object is next switched off, then is cleared.
  std::function<void()> _onDisabled;

  particles::ParticleSystem* mainParticle() const { return particle.get(); }

  // Stores onDisabled and the colour, then colours and scales the main system and each
  // child in order. A uniformScale of exactly 0 throws std::invalid_argument("The value
  // cannot be 0") at the first system to scale, with the callback and the colour already
  // applied to it.
  void Setup(float uniformScale, const Color& targetColor, std::function<void()> onDisabled);
  // Only stores the callback.
  void SetupDisable(std::function<void()> onDisabled);

 public:
  void Awake() override;
  void OnDisable() override;
};

}  // namespace cantoss
