/*
 * Plays named states as timers on layers. Each layer has a current state and, during a cross-fade,
 * a next one; an index below 0 means none. Build copies the layers and parameters from the
 * controller, or from the component's own lists, and Tick then moves the clocks, notes ends,
 * completes fades and tries transitions. State changes queue their events through Note, and Flush
 * raises them once the layers are consistent, because a listener may call straight back into Play
 * or CrossFade.
 */
#include "platform/animator/Animator.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace cantoss::animator {

namespace {

// Advances every enabled animator once a frame, after the Update hooks and routines.
class AnimatorSystem final : public EngineSystem {
 public:
  void Add(Animator& a) { _animators.emplace_back(&a); }
  void Remove(Animator& a) {
    // Dead references are swept out along with the animator asked for.
    std::erase_if(_animators, [&](const Ref<Animator>& r) { return r.get() == &a || !r; });
  }
  void OnComponentDestroyed(Component& c) override {
    if (auto* a = dynamic_cast<Animator*>(&c)) Remove(*a);
  }
  void OnAfterRoutines() override {
    // A listener may enable or disable animators: walk a copy.
    _walk = _animators;
    for (const Ref<Animator>& r : _walk) {
      Animator* a = r.get();
      // A listener called earlier in this walk may have destroyed or disabled an animator that is
      // still in the copy.
      if (a == nullptr || !a->isActiveAndEnabled()) continue;
      a->Tick(a->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
  }

 private:
  std::vector<Ref<Animator>> _animators;
  std::vector<Ref<Animator>> _walk;
};

}  // namespace

int32_t Animator::StringToHash(std::string_view name) {
  // Unsigned arithmetic wraps by definition, and reading the bytes as unsigned char gives the same
  // hash whatever the platform's char sign. An empty name gives 2166136261, which is -2128831035
  // after the cast.
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

// --- building ------------------------------------------------------------------

void Animator::Build() {
  // A full restart: playing states, fades, parameter values and events not yet raised are all
  // discarded.
  _layers.clear();
  _params.clear();
  _pending.clear();
  _gesture = GestureState{};
  if (const AnimatorController* c = controller.get()) {
    // The layer definition is copied, so later edits to the controller do not show until the next
    // Build.
    for (const AnimatorLayer& def : c->layers) _layers.push_back(LayerState{def, Mathf::Clamp01(def.weight), {}, {}, 0, 0});
    for (const AnimatorParameter& p : c->parameters) {
      float v = p.defaultValue;
      // Defaults are brought into the form of their type: a Bool of 5 becomes 1, a Trigger starts
      // unset, and an Int of 2.5 becomes 3.
      if (p.type == AnimatorParameterType::Bool) v = v != 0 ? 1.0f : 0.0f;
      if (p.type == AnimatorParameterType::Trigger) v = 0;
      if (p.type == AnimatorParameterType::Int) v = std::round(v);
      _params[p.name] = Param{p.type, v};
    }
  } else {
    // Without a controller the component's own states and transitions form one layer, so the rest
    // of the code handles both cases alike.
    AnimatorLayer inlineLayer;
    inlineLayer.name = "Base Layer";
    inlineLayer.defaultState = defaultState;
    inlineLayer.states = states;
    inlineLayer.transitions = transitions;
    _layers.push_back(LayerState{std::move(inlineLayer), 1.0f, {}, {}, 0, 0});
  }
  // The base layer counts fully whatever weight its definition gives.
  if (!_layers.empty()) _layers[0].weight = 1.0f;
  for (LayerState& layer : _layers) {
    for (const AnimatorTransition& t : layer.def.transitions) {
      if (FindState(layer, t.to) < 0 || (!t.FromAnyState() && FindState(layer, t.from) < 0)) {
        Debug::LogWarning("Animator '" + gameObject().name() + "': the transition '" + t.from + "' -> '" + t.to +
                          "' names a state layer '" + layer.def.name + "' does not have; it never goes");
      }
    }
    // An empty default name means the first state. A name that is not found gives -1 and does not
    // fall back to the first state: the layer then starts with nothing playing.
    int first = layer.def.defaultState.empty() ? (layer.def.states.empty() ? -1 : 0) : FindState(layer, layer.def.defaultState);
    if (first < 0 && !layer.def.defaultState.empty()) {
      Debug::LogWarning("Animator '" + gameObject().name() + "': no default state '" + layer.def.defaultState + "'");
    }
    if (first >= 0) Enter(layer, first, 0);
  }
  _built = true;
}

void Animator::OnEnable() {
  // The first enable finds _built false and builds in any case; later ones resume where the
  // animator stopped if keepStateOnDisable is set.
  if (!_built || !keepStateOnDisable) Build();
  Engine::Current().GetSystem<AnimatorSystem>().Add(*this);
  // Raised after Add: a listener that disables this animator then finds it registered and removes
  // it. The other way round, Add would register a disabled animator.
  Flush();
}

void Animator::OnDisable() {
  // Looked up rather than requested, so disabling copes with the system not being there.
  if (auto* system = Engine::Current().FindSystem<AnimatorSystem>()) system->Remove(*this);
}

// --- look-ups ------------------------------------------------------------------

Animator::LayerState* Animator::Layer(int layer, std::string_view caller) {
  // Any negative layer means the base layer, so -1 and 0 are the same.
  if (layer < 0) layer = 0;
  if (layer < static_cast<int>(_layers.size())) return &_layers[static_cast<size_t>(layer)];
  Debug::LogWarning("Animator '" + gameObject().name() + "': " + std::string(caller) + " on layer " +
                    std::to_string(layer) + ", which does not exist");
  return nullptr;
}

// The silent counterpart of Layer for the const queries, which can be polled every frame without
// filling the log.
const Animator::LayerState* Animator::FindLayer(int layer) const {
  if (layer < 0) layer = 0;
  return layer < static_cast<int>(_layers.size()) ? &_layers[static_cast<size_t>(layer)] : nullptr;
}

int Animator::FindState(const LayerState& layer, std::string_view name) {
  for (size_t i = 0; i < layer.def.states.size(); ++i) {
    if (layer.def.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float Animator::Normalized(const LayerState& layer, const Playing& playing) {
  // The state index must be valid here. The result is not clamped: a 2 second state at 3 seconds
  // gives 1.5, so a looping state goes on past 1.
  const float length = layer.def.states[static_cast<size_t>(playing.state)].Length();
  return length > 0 ? playing.time / length : 1.0f;  // an instant state is always at its end
}

bool Animator::HasState(int layer, int32_t stateHash) const {
  const LayerState* l = FindLayer(layer);
  if (l == nullptr) return false;
  return std::any_of(l->def.states.begin(), l->def.states.end(),
                     [&](const AnimatorState& s) { return StringToHash(s.name) == stateHash; });
}

AnimatorStateInfo Animator::Info(const LayerState& layer, const Playing& playing, float weight) const {
  const AnimatorState& s = layer.def.states[static_cast<size_t>(playing.state)];
  return AnimatorStateInfo{true, s.name, StringToHash(s.name), Normalized(layer, playing), s.Length(), s.speed, s.Loops(), weight};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  const LayerState* l = FindLayer(layer);
  if (l == nullptr || l->current.state < 0) return {};
  // The two weights of a fade add up to 1: at 0.1 of 0.4 seconds the progress is 0.25, so the
  // current state reports 0.75 and the next one 0.25.
  return Info(*l, l->current, 1.0f - GetTransitionProgress(layer));
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  const LayerState* l = FindLayer(layer);
  if (l == nullptr || l->next.state < 0) return {};
  return Info(*l, l->next, GetTransitionProgress(layer));
}

bool Animator::IsInTransition(int layer) const {
  const LayerState* l = FindLayer(layer);
  return l != nullptr && l->next.state >= 0;
}

float Animator::GetTransitionProgress(int layer) const {
  const LayerState* l = FindLayer(layer);
  // Progress is 0 outside a fade, which gives the current state its full weight.
  if (l == nullptr || l->next.state < 0 || l->fadeSeconds <= 0) return 0.0f;
  return Mathf::Clamp01(l->fadeElapsed / l->fadeSeconds);
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  for (size_t i = 0; i < _layers.size(); ++i) {
    if (_layers[i].def.name == layerName) return static_cast<int>(i);
  }
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  const LayerState* l = FindLayer(layer);
  return l != nullptr ? l->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0) return;  // the base layer always counts fully
  if (LayerState* l = Layer(layer, "SetLayerWeight")) l->weight = Mathf::Clamp01(weight);
}

// --- playing -------------------------------------------------------------------

void Animator::Note(Happened what, const LayerState& layer, int state) {
  // The name is copied because a listener may cause a rebuild before the event is raised, and an
  // index would then point into other states.
  _pending.push_back(PendingEvent{what, layer.def.states[static_cast<size_t>(state)].name});
}

void Animator::Flush() {
  while (!_pending.empty()) {
    std::vector<PendingEvent> batch;
    // Swapped out so listeners can queue more events while the batch is walked. A Play from a
    // listener flushes by itself, so its events are raised before the rest of this batch; the
    // outer loop picks up whatever is still queued.
    batch.swap(_pending);
    for (const PendingEvent& e : batch) {
      switch (e.what) {
        case Happened::Started: onStateStarted.Invoke(e.state); break;
        case Happened::Finished: onStateFinished.Invoke(e.state); break;
        case Happened::Exited: onStateExited.Invoke(e.state); break;
        case Happened::GestureFinished: onGestureFinished.Invoke(); break;
      }
    }
  }
}

void Animator::Enter(LayerState& layer, int state, float normalizedTime) {
  // Both old entries are saved first, since the target may be either of them and the layer is
  // overwritten before the events are worked out.
  const Playing oldCurrent = layer.current;
  const Playing oldNext = layer.next;
  Playing p{state, 0.0f, false};
  const float length = layer.def.states[static_cast<size_t>(state)].Length();
  // A kept time applies when the state is already current or fading in; any other state starts at
  // 0. NaN is treated the same way.
  if (normalizedTime == kKeepTime || std::isnan(normalizedTime)) {
    if (state == oldCurrent.state) p = oldCurrent;
    else if (state == oldNext.state) p = oldNext;
  } else {
    p.time = normalizedTime * std::max(length, 0.0f);
    // Put back at its end again, a state that already said so does not say it twice.
    const bool wasThere = state == oldCurrent.state ? oldCurrent.endRaised : state == oldNext.state && oldNext.endRaised;
    // Starting again from 0 clears the mark, so the end is reported once more.
    p.endRaised = wasThere && Normalized(layer, p) >= 1.0f;
  }
  layer.current = p;
  layer.next = Playing{};
  layer.fadeSeconds = layer.fadeElapsed = 0;
  // Exits are queued before the start. During a fade from idle to run, entering jump exits run,
  // then idle, and starts jump; entering run exits idle alone, as run has already reported its
  // start.
  if (oldNext.state >= 0 && oldNext.state != state) Note(Happened::Exited, layer, oldNext.state);
  if (oldCurrent.state >= 0 && oldCurrent.state != state) Note(Happened::Exited, layer, oldCurrent.state);
  if (state != oldCurrent.state && state != oldNext.state) Note(Happened::Started, layer, state);
}

void Animator::BeginFade(LayerState& layer, int state, float fadeSeconds, float normalizedTime) {
  // Asked again for where it already is or is heading: nothing new (game code may ask
  // every frame).
  if (state == layer.next.state || (layer.next.state < 0 && state == layer.current.state)) return;
  // Only two states can play at once, so a new target completes the running fade on the spot and
  // the new fade leaves from the state that was coming in.
  if (layer.next.state >= 0) FinishFade(layer);
  if (state == layer.current.state) return;
  // Written as a negation so that NaN counts as no fade, like zero and negative lengths. A layer
  // with nothing playing has nothing to fade from.
  if (!(fadeSeconds > 0) || layer.current.state < 0) {
    Enter(layer, state, normalizedTime);
    return;
  }
  const float length = std::max(layer.def.states[static_cast<size_t>(state)].Length(), 0.0f);
  layer.next = Playing{state, (std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * length, false};
  layer.fadeSeconds = fadeSeconds;
  layer.fadeElapsed = 0;
  Note(Happened::Started, layer, state);
}

void Animator::FinishFade(LayerState& layer) {
  // Needs a next state. That state keeps the time and end mark it gathered during the fade, so it
  // goes on without a restart or a second start event.
  const int left = layer.current.state;
  layer.current = layer.next;
  layer.next = Playing{};
  layer.fadeSeconds = layer.fadeElapsed = 0;
  if (left >= 0) Note(Happened::Exited, layer, left);
}

Animator::LayerState* Animator::LayerWithState(std::string_view stateName, int layer, std::string_view caller,
                                                int& state) {
  LayerState* l = Layer(layer, caller);
  // Layer has already warned, so each failed look-up is logged once and callers simply return on
  // null.
  if (l == nullptr) return nullptr;
  state = FindState(*l, stateName);
  if (state < 0) {
    Debug::LogWarning("Animator '" + gameObject().name() + "': no state '" + std::string(stateName) + "' on layer " +
                      std::to_string(std::max(layer, 0)));
    return nullptr;
  }
  return l;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int state = -1;
  LayerState* l = LayerWithState(stateName, layer, "Play '" + std::string(stateName) + "'", state);
  if (l == nullptr) return;
  Enter(*l, state, normalizedTime);
  Flush();
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
  const LayerState* l = FindLayer(layer);
  if (l != nullptr) {
    for (const AnimatorState& s : l->def.states) {
      if (StringToHash(s.name) == stateHash) {
        // Copied because Play takes a view and then runs listeners, which can rebuild the layer
        // that owns the text.
        const std::string name = s.name;
        Play(name, layer, normalizedTime);
        return;
      }
    }
  }
  // A layer that does not exist ends here too, as FindLayer does not warn.
  Debug::LogWarning("Animator '" + gameObject().name() + "': no state of hash " + std::to_string(stateHash) +
                    " on layer " + std::to_string(std::max(layer, 0)));
}

void Animator::CrossFade(std::string_view stateName, float fadeSeconds, int layer, float normalizedTime) {
  int state = -1;
  LayerState* l = LayerWithState(stateName, layer, "CrossFade to '" + std::string(stateName) + "'", state);
  if (l == nullptr) return;
  BeginFade(*l, state, fadeSeconds, normalizedTime);
  Flush();
}

void Animator::CrossFadeToDefault(int layer, float fadeSeconds) {
  const LayerState* l = FindLayer(layer);
  if (l == nullptr || l->def.states.empty()) return;
  // The same choice as in Build: the first state stands in for an empty default name, while an
  // unknown name is left for CrossFade to warn about.
  const std::string target = l->def.defaultState.empty() ? l->def.states.front().name : l->def.defaultState;
  CrossFade(target, fadeSeconds, layer, 0.0f);
}

// --- the frame -----------------------------------------------------------------

void Animator::NoteEndIfReached(const LayerState& layer, Playing& playing) {
  // One end per entry: the mark stops a state that rests at its end from reporting it every frame.
  // An instant state reports on the first frame it is advanced.
  if (playing.state < 0 || playing.endRaised) return;
  if (layer.def.states[static_cast<size_t>(playing.state)].Loops()) return;
  if (Normalized(layer, playing) < 1.0f) return;
  playing.endRaised = true;
  Note(Happened::Finished, layer, playing.state);
}

void Animator::Advance(LayerState& layer, float seconds) {
  // With an animator speed of 2, a 0.1 second frame counts as 0.2; a state whose own speed is 0.5
  // then moves 0.1.
  const float scaled = seconds * speed;
  if (layer.current.state >= 0) {
    layer.current.time += scaled * layer.def.states[static_cast<size_t>(layer.current.state)].speed;
  }
  if (layer.next.state >= 0) {
    layer.next.time += scaled * layer.def.states[static_cast<size_t>(layer.next.state)].speed;
    // The fade follows the animator's speed but not the states' own, and never runs backwards when
    // the speed is negative.
    layer.fadeElapsed += std::max(scaled, 0.0f);
  }
  // Ends are noted before the fade is completed, so a state that finishes and leaves in one frame
  // reports Finished ahead of Exited.
  NoteEndIfReached(layer, layer.current);
  NoteEndIfReached(layer, layer.next);
  if (layer.next.state >= 0 && layer.fadeElapsed >= layer.fadeSeconds) FinishFade(layer);
  // Transitions wait while a fade is running, but the frame that completes a fade can already
  // start the next one.
  if (layer.next.state < 0 && layer.current.state >= 0) TryTransitions(layer);
}

void Animator::Tick(float seconds) {
  // An infinite or NaN step would spoil the clocks for good, so the whole frame is skipped.
  if (!_built || !std::isfinite(seconds)) return;
  for (LayerState& layer : _layers) Advance(layer, seconds);
  AdvanceGesture(std::max(seconds, 0.0f));
  // Raised after the loop over the layers: a listener that triggers a Build would otherwise
  // replace _layers while it is being walked.
  Flush();
}

// --- registration --------------------------------------------------------------

CANTOSS_TYPE(Animator) {
  t.Base<Component>();
  t.FullName("cantoss.animator.Animator");
  t.Field("controller", &Animator::controller);
  t.Field("states", &Animator::states);
  t.Field("transitions", &Animator::transitions);
  t.Field("defaultState", &Animator::defaultState);
  t.Field("speed", &Animator::speed);
  t.Field("useUnscaledTime", &Animator::useUnscaledTime);
  t.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
  t.Field("onStateStarted", &Animator::onStateStarted);
  t.Field("onStateFinished", &Animator::onStateFinished);
  t.Field("onStateExited", &Animator::onStateExited);
  t.Field("onGestureFinished", &Animator::onGestureFinished);
  // Play is overloaded, so the cast picks the form that takes just a state name.
  t.Method("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play));
  t.Method("SetTrigger", &Animator::SetTrigger);
  t.Method("ResetTrigger", &Animator::ResetTrigger);
  t.Method("StopGesture", &Animator::StopGesture);
}

}  // namespace cantoss::animator
