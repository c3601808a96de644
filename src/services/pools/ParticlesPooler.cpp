/*
 * Plays particle effects by identifier on instances kept in one queue per effect. The queues are
 * filled on creation from the effect-to-template list, and a queue that has run empty gets a new
 * instance on demand. The plain play reuses the instance at the front and leaves it there; the
 * play with color and scale takes the instance out, and a callback puts it back at the tail. Both
 * go through the same step that discards destroyed instances.
 */
#include "services/pools/ParticlesPooler.h"

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "services/pools/PoolItem.h"

namespace cantoss {

// Scene data writes the effects as one JSON object from identifier to template path.
template <>
struct FieldCodec<SimpleParticleDisctionary> {
  static std::string Read(const nlohmann::json& j, SimpleParticleDisctionary& v, LoadContext& ctx) {
    // The offending value is cut to 60 characters to keep the message short.
    if (!j.is_object()) return "expected {\"effect id\": \"template path\", ...}, got " + j.dump().substr(0, 60);
    v.entries.clear();
    v.entries.resize(j.size());  // sized first: the template references are written in place
    size_t i = 0;
    for (const auto& [id, path] : j.items()) {
      v.entries[i].first = id;
      std::string e;
      {
        auto entry = ctx.Enter(id);
        e = FieldCodec<Ref<Template>>::Read(path, v.entries[i].second, ctx);
      }
      // The first bad entry ends the read; the entries before it stay filled and those after it
      // stay empty. The effect id in front tells which entry failed.
      if (!e.empty()) return id + ": " + e;
      ++i;
    }
    return {};
  }
};

void ParticlesPooler::Awake() {
  int32_t perEffect = minPoolSizePerParticle;
  if (perEffect > kMaxCopiesPerFill) {
    Debug::LogError("The particles pooler asks for " + std::to_string(perEffect) + " instances per effect; it makes " +
                    std::to_string(kMaxCopiesPerFill));
    perEffect = kMaxCopiesPerFill;
  }
  for (const auto& [id, effect] : particlesDictionary) {
    // Creates the queue even when no instance follows, for example with a pool size of 0.
    // PlayParticle ignores identifiers without a queue, so this entry is what lets Head make
    // instances later.
    auto& queue = particlesPool[id];
    for (int32_t i = 0; i < perEffect; ++i) {
      SimpleParticle* instance = MakeInstance(id);
      // The remaining rounds would use the same template, so one failure ends the filling for this
      // effect.
      if (instance == nullptr) break;
      queue.emplace_back(instance);
    }
  }
}

SimpleParticle* ParticlesPooler::MakeInstance(std::string_view particleId) {
  const Template* effect = nullptr;
  // Searched in list order, so the first entry wins if an identifier occurs twice. An unknown
  // identifier and an entry without a template both end in nullptr.
  for (const auto& [id, t] : particlesDictionary) {
    if (id == particleId) {
      effect = t.get();
      break;
    }
  }
  if (effect == nullptr) return nullptr;
  GameObject* go = Instantiate(*effect, &transform(), false);
  if (go == nullptr) return nullptr;  // the loader has logged why
  SimpleParticle* instance = go->GetComponent<SimpleParticle>();
  if (instance == nullptr) {
    Debug::LogError("Particle effect " + std::string(particleId) + ": " + effect->path() + " has no SimpleParticle at its root");
    Destroy(go);
  }
  return instance;
}

// Returns the front instance without removing it; the caller decides whether to pop it. Only
// destroyed instances at the front are dropped, and those further back go when they get there.
// Returns nullptr when the queue is empty and no new instance can be made.
SimpleParticle* ParticlesPooler::Head(std::deque<Ref<SimpleParticle>>& queue, std::string_view particleId) {
  // An instance destroyed by its own effect (a stop action of Destroy) or by anyone else is
  // never handed out.
  while (!queue.empty() && !queue.front().alive()) queue.pop_front();
  if (queue.empty()) {
    SimpleParticle* made = MakeInstance(particleId);
    if (made == nullptr) return nullptr;
    queue.emplace_back(made);
  }
  return queue.front().get();
}

void ParticlesPooler::PlayParticle(std::string_view particleId, const Vector3& worldPosition) {
  auto it = particlesPool.find(particleId);
  if (it == particlesPool.end()) return;
  // The instance stays at the front, so repeated calls use the same one, and the position is also
  // passed with the emission below.
  SimpleParticle* instance = Head(it->second, particleId);
  if (instance == nullptr) return;
  instance->gameObject().SetActive(true);
  instance->transform().SetPosition(worldPosition);
  particles::ParticleSystem* main = instance->mainParticle();
  if (main == nullptr) return;
  main->Play(true);
  particles::EmitParams at;
  at.position = worldPosition;
  main->Emit(at, main->burstCount());
}

void ParticlesPooler::PlayParticle(std::string_view particleId, const Vector3& worldPosition, const Color& targetColor,
                                   float uniformScale) {
  auto it = particlesPool.find(particleId);
  if (it == particlesPool.end()) return;
  SimpleParticle* instance = Head(it->second, particleId);
  if (instance == nullptr) return;
  // Taken out so that another call cannot restart it while it plays. With A and B queued, two
  // calls take A and B; a third made before either returns gets a new C, and the queue holds three
  // once all are back.
  it->second.pop_front();
  instance->gameObject().SetActive(true);
  instance->transform().SetPosition(worldPosition);
  // The callback may run long after this call, so it holds the pooler and the instance through
  // Refs and keeps its own copy of the identifier, whose view may be gone by then.
  instance->Setup(uniformScale, targetColor,
                  [self = Ref<ParticlesPooler>(this), id = std::string(particleId), back = Ref<SimpleParticle>(instance)] {
                    ParticlesPooler* pooler = self.get();
                    // With the pooler gone or going there is no queue to return to, and the
                    // instance is left out.
                    if (pooler == nullptr || pooler->isDestroying()) return;
                    pooler->particlesPool[id].push_back(back);
                  });
  if (particles::ParticleSystem* main = instance->mainParticle()) main->Play(true);
}

CANTOSS_TYPE(ParticlesPooler) {
  t.Base<Component>();
  t.Field("minPoolSizePerParticle", &ParticlesPooler::minPoolSizePerParticle);
  t.Field("particlesDictionary", &ParticlesPooler::particlesDictionary);
}

}  // namespace cantoss
