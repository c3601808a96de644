/*
 * Creates tweens, delayed calls and sequences as nodes in reusable slots, advances them once a
 * frame, and carries out the controls asked for through their handles. A handle is a slot index
 * plus a serial, and Resolve turns it back into a node or null. Creation puts a node on the active
 * list; joining a sequence hands it to that parent, and killing it only marks it. Both leave the
 * list in Compact, at the end of an update, which is also where killed slots become reusable. The
 * controls ignore nodes that have a parent, because the sequence drives those.
 */
#include "platform/tween/detail/TweenRunner.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace cantoss::tween {

using detail::kNoNode;
using detail::Node;
using detail::NodeKind;

namespace {

// The runner built last, kept as a shortcut and not owned. Current() uses it only while its engine
// is still the running one, and otherwise searches that engine's systems.
TweenRunner* gCurrent = nullptr;

// Serials are unique for the life of the process, so a handle kept from an earlier engine
// (tests make one per case) never matches a tween of a later one.
uint32_t NextSerial() {
  static uint32_t next = 0;
  // Zero marks a free slot and an empty handle, so the counter steps over it when it wraps.
  if (++next == 0) ++next;
  return next;
}

}  // namespace

TweenRunner::TweenRunner() : _engine(Engine::TryCurrent()) { gCurrent = this; }

TweenRunner::~TweenRunner() {
  // A newer runner may already have taken the pointer; the older one must not clear it on its way
  // out.
  if (gCurrent == this) gCurrent = nullptr;
}

TweenRunner* TweenRunner::Current() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  if (gCurrent != nullptr && gCurrent->_engine == engine) return gCurrent;
  return engine->FindSystem<TweenRunner>();
}

TweenRunner& TweenRunner::Get() {
  if (TweenRunner* r = Current()) return *r;
  return Engine::Current().GetSystem<TweenRunner>();
}

int64_t TweenRunner::Frame() const { return _engine != nullptr ? _engine->clock().frameCount : 0; }

// --- storage --------------------------------------------------------------------------

uint32_t TweenRunner::Allocate(NodeKind kind) {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    // Slots are handed out in order, so a new chunk is due exactly when the index crosses into it:
    // with one chunk of 256, _size 256 gives 256 >> 8 = 1, which is not below 1.
    if ((_size >> kChunkBits) >= _chunks.size()) _chunks.push_back(std::make_unique<Chunk>());
    index = _size++;
  }
  Node& n = At(index);
  n.serial = NextSerial();
  n.kind = kind;
  // A visit in the frame of its creation gets a time step of 0, so a tween does not jump ahead by
  // a frame time that passed before it existed.
  n.skipFrame = Frame();
  if (kind != NodeKind::Tweener) n.ease = Ease::Linear;
  _active.push_back(index);
  return index;
}

void TweenRunner::Free(uint32_t index) {
  Node& n = At(index);
  for (const detail::SequenceItem& item : n.x->items) {
    // Children left the active list when they joined, so this recursion is the one place that
    // returns their slots.
    if (item.node != kNoNode) Free(item.node);
  }
  // A fresh node, keeping the timeline's storage for the next sequence.
  detail::NodeExtra* x = n.x;
  std::vector<detail::SequenceItem> items = std::move(x->items);
  items.clear();
  *x = detail::NodeExtra{};
  x->items = std::move(items);
  const uint32_t version = n.version;
  // Resets the serial to 0, so old handles stop resolving. The extras pointer belongs to the slot
  // and the version must keep counting, so both are put back.
  n = Node{};
  n.x = x;
  n.version = version + 1;
  _free.push_back(index);
}

void TweenRunner::Compact() {
  if (!_needsCompact) return;
  _needsCompact = false;
  size_t kept = 0;
  for (uint32_t index : _active) {
    const Node& n = At(index);
    if (n.parent != kNoNode) continue;  // now driven by its sequence
    if (n.killed) {
      _freeing.push_back(index);
      continue;
    }
    // Packs the survivors in place and in order; kept never passes the read position, so no unread
    // entry is overwritten.
    _active[kept++] = index;
  }
  _active.resize(kept);
  // Freed only once the list is whole again: freeing destroys the callbacks' captures,
  // and their destructors may make tweens.
  for (uint32_t index : _freeing) Free(index);
  _freeing.clear();
}

detail::Node* TweenRunner::Resolve(const Tween& t) {
  if (t._serial == 0 || t._index >= _size) return nullptr;
  Node& n = At(t._index);
  return n.serial == t._serial && !n.killed ? &n : nullptr;
}

int TweenRunner::ActiveCount() const {
  int count = 0;
  for (uint32_t index : _active) {
    const Node& n = At(index);
    // Killed and joined nodes may still be listed until the next Compact, so the size of the list
    // would count too many.
    count += (!n.killed && n.parent == kNoNode) ? 1 : 0;
  }
  return count;
}

// --- creation -------------------------------------------------------------------------

Tween TweenRunner::CreateTweener(detail::TweenerSetup&& setup) {
  const uint32_t index = Allocate(NodeKind::Tweener);
  Node& n = At(index);
  n.valueKind = setup.kind;
  n.shape = setup.shape;
  n.builtin = setup.builtin;
  n.x->get = std::move(setup.get);
  n.set = std::move(setup.set);
  n.input = setup.end;
  if (setup.hasFrom) {
    n.initialized = false;
    n.start = setup.from;
    n.x->get = nullptr;  // the start is fixed: nothing to read
  }
  n.duration = std::max(0.0f, setup.duration);
  // Stores a handle and not the pointer, so that each update can find out whether the object has
  // been destroyed.
  if (setup.target != nullptr) n.target = setup.target->handle();
  if (setup.shape == detail::Shape::Punch) {
    n.ease = Ease::Linear;
    n.vibrato = std::max(1, setup.vibrato);
    n.elasticity = std::clamp(setup.elasticity, 0.0f, 1.0f);
  }
  return Tween(index, n.serial);
}

Tween TweenRunner::CreateCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  const uint32_t index = Allocate(NodeKind::Call);
  Node& n = At(index);
  n.delay = std::max(0.0f, delay);
  n.x->call = std::move(fn);
  // The bit is set only for a function that can be called; an empty one leaves a plain delay.
  if (n.x->call) n.callbacks |= detail::kCall;
  n.unscaled = ignoreTimeScale;
  return Tween(index, n.serial);
}

Sequence TweenRunner::CreateSequence() {
  const uint32_t index = Allocate(NodeKind::Sequence);
  return Sequence(index, At(index).serial);
}

void TweenRunner::Add(const Tween& sequence, const Tween& child, double at, bool join) {
  Node* seq = Resolve(sequence);
  Node* c = Resolve(child);
  if (seq == nullptr || seq->kind != NodeKind::Sequence || c == nullptr || c == seq) return;
  if (seq->initialized || seq->parent != kNoNode) {
    Debug::LogWarning(
        "Tween: a sequence that has begun to play, or joined another sequence, cannot take more tweens; build it in one go");
    return;
  }
  if (c->parent != kNoNode || c->reached || c->initialized || c->playStarted) {
    Debug::LogWarning("Tween: a tween can join one sequence, before it begins to play");
    return;
  }
  if (c->loops < 0) {
    Debug::LogWarning("Tween: a tween without end inside a sequence plays one loop");
    c->loops = 1;
  }
  // From here the update loop passes over the child, even before Compact takes it off the list.
  c->parent = sequence._index;
  _needsCompact = true;  // it leaves the top-level list
  // Play does nothing on a node with a parent, so a pause carried into the sequence could not be
  // lifted through the child's handle.
  c->paused = false;
  detail::SequenceItem item;
  item.node = child._index;
  // Read before the duration grows below. In an empty sequence, appending a 2 s tween starts it at
  // 0; joining a 3 s one starts it at 0 too and stretches the timeline to 3; the next append
  // starts at 3.
  item.start = join ? seq->x->lastTweenStart : (at < 0 ? seq->duration : at);
  // Delay 0.5, duration 1 and 3 loops span 3.5 s. The delay runs once, not per loop, and a loop
  // count of 0 takes the room of one.
  item.span = c->delay + c->duration * std::max(1, c->loops);
  seq->x->lastTweenStart = item.start;
  seq->duration = std::max(seq->duration, item.start + item.span);
  Insert(*seq, std::move(item));
}

void TweenRunner::Insert(Node& seq, detail::SequenceItem&& item) {
  // By start; an item at the same start as others goes after them.
  auto pos = std::upper_bound(seq.x->items.begin(), seq.x->items.end(), item.start,
                              [](double s, const detail::SequenceItem& it) { return s < it.start; });
  seq.x->items.insert(pos, std::move(item));
}

void TweenRunner::AddInterval(const Tween& sequence, double seconds) {
  Node* seq = Resolve(sequence);
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // lengths.
  if (seq == nullptr || seq->kind != NodeKind::Sequence || !(seconds > 0)) return;
  if (seq->initialized || seq->parent != kNoNode) {
    Debug::LogWarning(
        "Tween: a sequence that has begun to play, or joined another sequence, cannot take more items; build it in one go");
    return;
  }
  // A gap needs no item: a longer timeline pushes back what is appended next. The place where Join
  // puts a tween does not move.
  seq->duration += seconds;
}

void TweenRunner::AddCallback(const Tween& sequence, double at, std::function<void()> fn) {
  Node* seq = Resolve(sequence);
  if (seq == nullptr || seq->kind != NodeKind::Sequence || !fn) return;
  if (seq->initialized || seq->parent != kNoNode) {
    Debug::LogWarning(
        "Tween: a sequence that has begun to play, or joined another sequence, cannot take more items; build it in one go");
    return;
  }
  detail::SequenceItem item;
  item.start = at < 0 ? seq->duration : at;
  item.callback = std::move(fn);
  // A callback takes no time, but one placed past the end still lengthens the timeline up to
  // itself.
  seq->duration = std::max(seq->duration, item.start);
  Insert(*seq, std::move(item));
}

// --- the frame ------------------------------------------------------------------------

void TweenRunner::OnAfterRoutines() {
  // A callback that leads back here must not start a second pass: its Compact would shift the list
  // and free slots under the first.
  if (_updating || _engine == nullptr) return;
  _updating = true;
  const Engine::Clock& clock = _engine->clock();
  const double scaled = clock.deltaTime;
  const double unscaled = clock.unscaledDeltaTime;
  const int64_t frame = clock.frameCount;
  // By index: callbacks may add tweens, which then get their first visit in this pass.
  for (size_t i = 0; i < _active.size(); ++i) {
    Node& n = At(_active[i]);
    if (n.killed || n.parent != kNoNode || n.paused || n.completed) continue;
    Object* target = nullptr;
    if (n.target.index != 0) {
      target = cantoss::detail::ResolveHandle(n.target);
      if (!IsAlive(target)) {
        // The tween ends where it stands: it is not completed first, though its onKill still runs.
        KillNode(n);
        continue;
      }
    }
    // Scaled step 0.02 s at timeScale 2 moves it 0.04 s. The node's own timeScale applies to
    // unscaled time as well.
    const double dt = n.skipFrame == frame ? 0.0 : (n.unscaled ? unscaled : scaled) * n.timeScale;
    _resolvedFor = &n;
    _resolvedTarget = target;
    const bool undisturbed = Render(n, n.elapsed + dt, true);
    _resolvedFor = nullptr;
    // When a callback has restarted, moved or killed the node, Render returns false and the flags
    // now describe that newer state, so the automatic kill is skipped. With autoKill off, a
    // completed tween stays listed and can be restarted.
    if (undisturbed && n.completed && n.autoKill) KillNode(n);
  }
  Compact();
  _updating = false;
}

void TweenRunner::OnSceneUnloading() {
  // The size is read again on every turn, so tweens made by an onKill callback here are tested as
  // well. Slots are freed by a later Compact.
  for (size_t i = 0; i < _active.size(); ++i) {
    Node& n = At(_active[i]);
    if (!n.killed && n.parent == kNoNode && !Survives(n)) KillNode(n);
  }
}

bool TweenRunner::TargetAlive(const Node& n) const { return IsAlive(cantoss::detail::ResolveHandle(n.target)); }

// Kept across a scene change: tweens of objects kept with DontDestroyOnLoad and of objects
// outside the scenes (data assets). The others, untargeted ones included, may reach into
// the scene that is going.
bool TweenRunner::Survives(const Node& n) const {
  if (n.target.index == 0 || _engine == nullptr) return false;
  Object* o = cantoss::detail::ResolveHandle(n.target);
  if (!IsAlive(o)) return false;
  const GameObject* go = dynamic_cast<const GameObject*>(o);
  if (go == nullptr) {
    if (const auto* c = dynamic_cast<const Component*>(o)) go = &c->gameObject();
  }
  // A target that is neither a GameObject nor a Component has no scene and survives.
  return go == nullptr || go->scene() == &_engine->persistentScene();
}

// --- controls -------------------------------------------------------------------------

void TweenRunner::KillNode(Node& n) {
  if (n.killed) return;
  // Marked before any callback runs, so a kill of the same node from inside onKill returns at
  // once.
  n.killed = true;
  _needsCompact = true;
  ++n.version;
  // Children die with their sequence, and their onKill callbacks run before its own.
  for (const detail::SequenceItem& item : n.x->items) {
    if (item.node != kNoNode) KillNode(At(item.node));
  }
  if (n.x->onKill && !Application::isQuitting()) {
    _resolvedFor = nullptr;
    // Moved to a local first, so it runs at most once and stays intact whatever it does to the
    // node.
    std::function<void()> fn = std::move(n.x->onKill);
    n.x->onKill = nullptr;
    fn();
  }
}

void TweenRunner::Kill(Node& n, bool complete) {
  if (n.killed || n.parent != kNoNode) return;
  if (complete && n.completing) {
    // Asked from a callback of the Complete under way: it dies when that ends.
    n.autoKill = true;
    return;
  }
  if (complete) Complete(n);
  // Harmless if Complete has already killed the node, since KillNode returns for a killed one.
  KillNode(n);
}

void TweenRunner::Play(Node& n) {
  if (n.parent == kNoNode) n.paused = false;
}

void TweenRunner::Pause(Node& n) {
  if (n.parent == kNoNode) n.paused = true;
}

bool TweenRunner::IsPlaying(const Node& n) const {
  if (n.killed) return false;
  if (n.parent != kNoNode) return IsPlaying(At(n.parent));
  return !n.paused && !n.completed;
}

void TweenRunner::Restart(Node& n, bool includeDelay) {
  if (n.killed || n.parent != kNoNode) return;
  // Tells a Render in progress, whose callback may have asked for this, to stop touching the node.
  ++n.version;
  // Gives a tween without end its endless loops back after Complete had cut them short.
  n.stopLoop = -1;
  // Positions include the delay, so starting at n.delay skips it. The jump is silent, and the
  // flags are set after it so that they hold whatever it left in them.
  Render(n, includeDelay ? 0.0 : n.delay, false);
  n.playStarted = false;
  n.completed = false;
  n.paused = false;
  n.skipFrame = Frame();
}

void TweenRunner::Rewind(Node& n) {
  if (n.killed || n.parent != kNoNode) return;
  Restart(n, true);
  // Must come after Restart, which clears the pause.
  n.paused = true;
}

void TweenRunner::Complete(Node& n) {
  if (n.killed || n.parent != kNoNode || n.completed || n.completing) return;
  ++n.version;
  if (n.loops < 0) {
    // Without end: the loop it is in becomes the last.
    const Locus here = Locate(n, PlayTime(n));
    // If Locate reports loop 2, the tween now counts as having 3 loops and so has an end to go to.
    n.stopLoop = here.loop + 1;
  }
  const double end = n.delay + n.duration * static_cast<double>(EffectiveLoops(n));
  n.completing = true;
  // Delay 0.5 and three loops of 1 s end at 3.5. A position already past that is kept, so
  // completing never moves the tween backwards.
  const bool undisturbed = Render(n, std::max(end, n.elapsed), true);
  n.completing = false;
  if (undisturbed && n.completed && n.autoKill) KillNode(n);
}

void TweenRunner::Goto(Node& n, double seconds, bool andPlay) {
  if (n.killed || n.parent != kNoNode) return;
  const int64_t loops = EffectiveLoops(n);
  // The caller's seconds leave out the delay, and negative ones count as 0. With delay 1, duration
  // 2 and 3 loops the end is 7: Goto 3 moves silently to 4, while Goto 10 gives 11 and completes
  // with callbacks.
  const double e = n.delay + std::max(0.0, seconds);
  if (loops >= 0 && e >= n.delay + n.duration * static_cast<double>(loops) - detail::kTimeEpsilon) {
    // Set before Complete, whose callbacks may change the pause and whose end may kill the node.
    n.paused = !andPlay;
    Complete(n);
    return;
  }
  ++n.version;
  Render(n, e, false);
  // Lets a tween that had completed and was kept play on from the new position.
  n.completed = false;
  n.paused = !andPlay;
  n.skipFrame = Frame();
}

int TweenRunner::ForEach(const std::function<bool(const Node&)>& pred, const std::function<void(Node&)>& op) {
  int count = 0;
  // By index, up to the tweens there were: op may create tweens, which it does not reach.
  const size_t end = _active.size();
  // Indices hold while op runs, because a kill only marks its node and leaves the list as it is.
  for (size_t i = 0; i < end; ++i) {
    Node& n = At(_active[i]);
    if (n.killed || n.parent != kNoNode || !pred(n)) continue;
    op(n);
    ++count;
  }
  return count;
}

}  // namespace cantoss::tween
