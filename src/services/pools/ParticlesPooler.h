#pragma once
// Ready particle effects per effect identifier, played at world positions. One per scene
// that plays effects (ParticlesPooler::Instance()).
//
// When the pooler is created it makes minPoolSizePerParticle instances of every effect, as
// children of its own object. A plain play restarts the instance at the head of the queue
// and leaves it there; a colour play takes the head out, and the instance comes back to
// the tail only when its object is switched off. Effects run dry grow by one instance.
// An identifier without a queue plays nothing, silently. Main thread only.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/math/Math.h"
#include "services/LazySingleton.h"
#include "services/events/StringHash.h"
#include "services/pools/SimpleParticle.h"

namespace cantoss {

// The effects by identifier, as designers edit them: in scene data a JSON object
// {"Confetti": "templates/confetti.json", ...} whose templates carry a SimpleParticle at
// their root. Kept in the order read (identifiers sorted).
struct SimpleParticleDisctionary {
  std::vector<std::pair<std::string, Ref<Template>>> entries;

  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }
  size_t size() const { return entries.size(); }
  void Add(std::string id, Template* effect) { entries.emplace_back(std::move(id), Ref<Template>(effect)); }
};

class ParticlesPooler : public LazySingleton<ParticlesPooler> {
 public:
  // Instances made per effect when the pooler is created.
  int32_t minPoolSizePerParticle = 5;
  SimpleParticleDisctionary particlesDictionary;
  // Ready instances per identifier.
  StringMap<std::deque<Ref<SimpleParticle>>> particlesPool;

  void Awake() override;

  // Switches on the head instance, moves it to worldPosition (world), plays it with its
  // children, and emits at that position one particle per emission burst of the main system.
  void PlayParticle(std::string_view particleId, const Vector3& worldPosition);
  // Takes an instance out, switches it on at worldPosition, colours and scales it (see
  // SimpleParticle::Setup: a scale of 0 throws and the effect does not start) and plays it.
  void PlayParticle(std::string_view particleId, const Vector3& worldPosition, const Color& targetColor,
                    float uniformScale);

 private:
  // The live head of the identifier's queue, after dropping instances destroyed meanwhile
  // and adding a new one to an empty queue; nullptr when none can be made.
  SimpleParticle* Head(std::deque<Ref<SimpleParticle>>& queue, std::string_view particleId);
  SimpleParticle* MakeInstance(std::string_view particleId);
};

}  // namespace cantoss
