/*
 * Runs the game loop and owns the game objects, routines, delayed calls, systems and two scenes.
 * Frame drives a fixed order: clocks, a requested scene load, Starts, physics steps, Update,
 * routines, delayed calls, LateUpdate, rendering, end-of-frame routines, destruction. Components
 * enter through RegisterComponent and OnActivated, which put them in the hook lists and the list
 * of Starts due; Unlist leaves holes there that Compact closes later. Destroy marks and queues,
 * and RunDestroys frees the objects afterwards. One engine exists at a time, and components reach
 * it through Current.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/engine/Application.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/detail/RoutineEntry.h"

namespace cantoss {

namespace {

Engine* gCurrent = nullptr;


}  // namespace

Engine::Engine(EngineOptions options) : _options(options) {
  CANTOSS_ASSERT(gCurrent == nullptr, "one engine at a time");
  gCurrent = this;
  _activeScene = std::make_unique<Scene>("Untitled", "");
  _persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", "");
  if (_options.seed) Random::InitState(*_options.seed);
  Application::SetQuitting(false);
}

Engine::~Engine() {
  // Set before anything goes, because hooks and systems may still ask for systems during teardown
  // and FindSystemByType must then bypass its cache.
  _shuttingDown = true;
  Application::SetQuitting(true);
  // Every object goes, children with their roots, hooks and all.
  while (!_objects.empty()) {
    GameObject* root = nullptr;
    // The search starts again from the back after each DestroyNow, since removing a subtree
    // reorders and shortens _objects and would leave an iterator invalid.
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
      if ((*it)->transform().parent() == nullptr) {
        root = it->get();
        break;
      }
    }
    if (root == nullptr) root = _objects.back().get();
    DestroyNow(*root);
  }
  _routines.clear();
  _routinesById.clear();
  // The cache holds plain pointers into _systems, so it is emptied first. gCurrent is cleared
  // after the systems are gone, which lets their destructors still call Current.
  _systemCache.clear();
  _systems.clear();
  Application::SetQuitting(false);
  gCurrent = nullptr;
}

Engine& Engine::Current() {
  CANTOSS_ASSERT(gCurrent != nullptr, "no engine is running");
  return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

// --- frame -------------------------------------------------------------------

void Engine::Step() { Frame(_options.virtualFrameSeconds, _options.virtualFrameSeconds); }

void Engine::Step(float realSeconds) { Frame(realSeconds, realSeconds); }

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

// The condition is tested before each frame and once more after the last, so a maxFrames of 0
// tests it without stepping.
bool Engine::StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Step();
  }
  return pred();
}

void Engine::Frame(float unscaledDelta, float realDelta) {
  Clock& c = _clock;
  ++c.frameCount;
  // A long frame is cut to the maximum for game time, while realtime below takes the full delta.
  // With a maximum of 0.1, a step of 0.5 moves unscaledTime by 0.1 and realtime by 0.5; a negative
  // step counts as 0 for game time.
  unscaledDelta = std::min(std::max(unscaledDelta, 0.0f), _options.maximumDeltaTime);
  c.unscaledDeltaTime = unscaledDelta;
  c.deltaTime = unscaledDelta * c.timeScale;
  c.unscaledTime += unscaledDelta;
  c.time += c.deltaTime;
  c.realtime += realDelta;

  ForEachSystem([](EngineSystem& s) { s.OnFrameBegin(); });
  // RequestSceneLoad just stores a name, so a load asked for in the middle of a frame happens here
  // in the next one, outside the hook and routine passes.
  if (!_pendingScene.empty()) DoSceneLoad();
  RunStarts();

  // Physics at a fixed step of scaled time.
  _fixedAccumulator += c.deltaTime;
  const float frameDelta = c.deltaTime;
  // Time left over carries to the next frame: with a step of 0.02, a frame of 0.05 runs two steps
  // and keeps 0.01. The small tolerance still counts a step when rounding leaves the sum just
  // short of it, and the test above 0 prevents an endless loop.
  while (c.fixedDeltaTime > 0 && _fixedAccumulator >= c.fixedDeltaTime - 1e-7) {
    _fixedAccumulator -= c.fixedDeltaTime;
    c.inFixedStep = true;
    // FixedUpdate and the systems see the fixed step as deltaTime. The frame's own value is put
    // back before the routines that wait for a physics step resume.
    c.deltaTime = c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    RunHook(detail::kHookFixedUpdate);
    ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(c.fixedDeltaTime); });
    c.inFixedStep = false;
    c.deltaTime = frameDelta;
    RunRoutines(2);
  }
  // A second pass, so components that became due during the physics steps get their Start before
  // this frame's Update.
  RunStarts();

  RunHook(detail::kHookUpdate);
  RunRoutines(0);
  RunInvokes();
  ForEachSystem([](EngineSystem& s) { s.OnAfterRoutines(); });
  RunHook(detail::kHookLateUpdate);
  ForEachSystem([](EngineSystem& s) { s.OnLateUpdate(); });
  ForEachSystem([](EngineSystem& s) { s.OnRender(); });
  RunRoutines(1);
  ForEachSystem([](EngineSystem& s) { s.OnFrameEnd(); });

  for (size_t i = 0; i < _delayedDestroys.size();) {
    if (_delayedDestroys[i].due <= c.time) {
      // The target is kept as a handle because it may have been destroyed by other means while the
      // delay ran; it then resolves to null and the entry is dropped.
      if (Object* o = detail::ResolveHandle(_delayedDestroys[i].target)) Destroy(o);
      _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  RunDestroys();
  // Holes are closed here, after the frame's passes, because moving entries while RunHook walks a
  // list by index would make it skip components.
  for (int i = 0; i < 3; ++i) Compact(_hookLists[i], [i](Component& c) -> uint32_t& { return c._hookSlot[i]; });
}

// Closes the null holes in place, keeps the order and writes each survivor's new index back to its
// slot: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1.
template <class SlotOf>
void Engine::Compact(std::vector<Component*>& list, SlotOf slotOf) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == nullptr) continue;
    slotOf(*list[i]) = static_cast<uint32_t>(out);
    list[out++] = list[i];
  }
  list.resize(out);
}

// Writes null instead of erasing, so that a pass walking the list keeps its index and the slots
// stored in other components stay right.
void Engine::Unlist(Component& c) {
  for (int i = 0; i < 3; ++i) {
    if (c._hookSlot[i] != Component::kNoSlot) {
      _hookLists[i][c._hookSlot[i]] = nullptr;
      c._hookSlot[i] = Component::kNoSlot;
    }
  }
  if (c._startSlot != Component::kNoSlot) {
    _pendingStarts[c._startSlot] = nullptr;
    c._startSlot = Component::kNoSlot;
  }
}

void Engine::QueueStart(Component& c) {
  // A component joins once, after Awake, and while active and enabled. One that fails this now is
  // queued by a later OnActivated.
  if (c._started || c._startSlot != Component::kNoSlot || !c._awoken || !c.isActiveAndEnabled()) return;
  // The list stays sorted as long as newcomers have a higher sequence than the highest one seen.
  // An older component that was enabled late breaks that, and RunStarts then sorts before it goes
  // on.
  if (c._sequence < _startsTail) _startsUnsorted = true;
  _startsTail = std::max(_startsTail, c._sequence);
  c._startSlot = static_cast<uint32_t>(_pendingStarts.size());
  _pendingStarts.push_back(&c);
}

void Engine::RunStarts() {
  // Starts run in the order the components were registered, as if the pass walked every
  // component ever made: one that joins the list during the pass starts in it when it
  // was registered after the one starting now, and waits for the next pass otherwise.
  // Only due components are listed, so a frame with nothing to start looks at nothing.
  auto sortFrom = [this](size_t from) {
    std::sort(_pendingStarts.begin() + static_cast<long>(from), _pendingStarts.end(), [](Component* a, Component* b) {
      // Nulls sort last, so the live entries follow one another from the current position.
      if (a == nullptr || b == nullptr) return b == nullptr && a != nullptr;
      return a->_sequence < b->_sequence;
    });
    for (size_t k = from; k < _pendingStarts.size(); ++k) {
      if (_pendingStarts[k] != nullptr) _pendingStarts[k]->_startSlot = static_cast<uint32_t>(k);
    }
    _startsUnsorted = false;
  };
  bool started = false;
  uint64_t cursor = 0;
  for (size_t i = 0; i < _pendingStarts.size(); ++i) {
    if (_startsUnsorted) sortFrom(i);
    Component* c = _pendingStarts[i];
    if (c == nullptr) continue;
    // If the component with sequence 5 makes 3 and 8 due during its Start, 3 is passed over and
    // stays listed, while 8 starts in this pass.
    if (started && c->_sequence < cursor) continue;  // behind the pass: the next one
    started = true;
    cursor = c->_sequence;
    _pendingStarts[i] = nullptr;
    c->_startSlot = Component::kNoSlot;
    // Deactivated or disabled since it joined: it joins again when it is active and enabled.
    if (!c->isActiveAndEnabled() || !c->_awoken) continue;
    // Set before the call, so that Start disabling and enabling its own component does not queue
    // it a second time.
    c->_started = true;
    RunHookGuarded(*c, "Start", [&] { c->Start(); });
  }
  Compact(_pendingStarts, [](Component& c) -> uint32_t& { return c._startSlot; });
  // Entries passed over remain in the list, so the highest sequence is worked out again from them;
  // with none left it returns to 0.
  _startsTail = 0;
  for (Component* c : _pendingStarts) _startsTail = std::max(_startsTail, c->_sequence);
}

void Engine::RunHook(uint32_t bit) {
  // The index must match the bit order in HookBits, because RegisterComponent files a component
  // under list i when bit 1u << i is set.
  const int which = bit == detail::kHookFixedUpdate ? 0 : bit == detail::kHookUpdate ? 1 : 2;
  auto& list = _hookLists[which];
  const size_t n = list.size();  // components added during the pass wait for their Start
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // State is read at the moment of the call, so a component disabled or unlisted by an earlier
    // hook in this pass is skipped.
    if (c == nullptr || !c->_started || !c->_enabled || !c->_gameObject->_activeInHierarchy) continue;
    switch (which) {
      case 0: RunHookGuarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); }); break;
      case 1: RunHookGuarded(*c, "Update", [&] { c->Update(); }); break;
      default: RunHookGuarded(*c, "LateUpdate", [&] { c->LateUpdate(); }); break;
    }
  }
}

// phase 0: routine phase after Update; 1: end of frame; 2: after a physics step.
void Engine::RunRoutines(int phase) {
  using detail::WaitKind;
  // Routines started during the pass lie beyond n; StartRoutine has already run them to their
  // first wait.
  const size_t n = _routines.size();
  for (size_t i = 0; i < n && i < _routines.size(); ++i) {
    detail::RoutineEntry& e = *_routines[i];
    if (e.stopped || e.finished()) continue;
    const detail::Wait& w = e.wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::EndOfFrame: ready = phase == 1; break;
      case WaitKind::FixedStep: ready = phase == 2; break;
      case WaitKind::None:
      // The frame comparison makes the wait last until a later frame than the one stored in it,
      // whatever the order of the passes.
      case WaitKind::NextFrame: ready = phase == 0 && _clock.frameCount > w.frame; break;
      case WaitKind::ScaledSeconds: ready = phase == 0 && _clock.frameCount > w.frame && _clock.time >= w.until; break;
      case WaitKind::RealSeconds: ready = phase == 0 && _clock.frameCount > w.frame && _clock.realtime >= w.until; break;
      case WaitKind::Until:
        if (phase == 0 && _clock.frameCount > w.frame) {
          try {
            ready = w.condition();
          } catch (...) {
            Debug::LogError("Exception in a routine's wait condition; the routine stops");
            // The routine ends here with ready still false, so it is not resumed, and the sweep at
            // the end removes it.
            e.stopped = true;
          }
        }
        break;
    }
    if (!ready) continue;
    Component* owner = e.owner.get();
    if (owner == nullptr) {
      e.stopped = true;
      continue;
    }
    detail::RoutineEntry*& current = detail::CurrentRoutineEntry();
    // A resumed routine may start another, which becomes the current entry for that time, so the
    // previous one is saved and put back.
    detail::RoutineEntry* saved = current;
    current = &e;
    // While this is set, EraseEndedRoutines leaves the entry alone. Without it, a routine that
    // stops itself would have its entry destroyed while it is still executing.
    e.running = true;
    e.wait = detail::Wait{};
    auto leaf = e.leaf;
    leaf.resume();
    e.running = false;
    current = saved;
  }
  EraseEndedRoutines();
}

void Engine::RunInvokes() {
  // Calls scheduled by the methods run here lie beyond n and wait for a later frame, even with a
  // delay of 0.
  const size_t n = _invokes.size();
  for (size_t i = 0; i < n && i < _invokes.size(); ++i) {
    if (_invokes[i].cancelled || _invokes[i].due > _clock.time) continue;
    Component* c = _invokes[i].target.get();
    if (c == nullptr) {
      _invokes[i].cancelled = true;
      continue;
    }
    // Copied because the called method may schedule more calls, and the growing vector would move
    // the entry and its string.
    const std::string method = _invokes[i].method;
    if (_invokes[i].repeat > 0) {
      // The next time counts from the planned one, so late frames cause no drift: due 1.0 with
      // repeat 0.5, run at 1.3, is next due at 1.5. A pass makes one call per entry even when
      // several repeats are overdue.
      _invokes[i].due += _invokes[i].repeat;
    } else {
      // Marked before the call, so IsInvoking no longer reports this entry inside the method
      // unless it schedules itself again.
      _invokes[i].cancelled = true;
    }
    RunHookGuarded(*c, method.c_str(), [&] { CallMethod(*c, method); });
  }
  std::erase_if(_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// --- components --------------------------------------------------------------

void Engine::RegisterComponent(Component& c) {
  for (int i = 0; i < 3; ++i) {
    if (c._hooks & (1u << i)) {
      c._hookSlot[i] = static_cast<uint32_t>(_hookLists[i].size());
      _hookLists[i].push_back(&c);
    }
  }
  c._sequence = ++_nextSequence;
  // Transforms count as awake and started from the outset, so they get no Awake, OnEnable or Start
  // and are not queued.
  if (dynamic_cast<Transform*>(&c) != nullptr) {
    c._awoken = true;
    c._started = true;
    return;
  }
  // While the object is still being built, activation is held back, and Awake does not run on a
  // half-assembled object.
  if (c._gameObject->activeInHierarchy() && !c._gameObject->_building) OnActivated(c);
}

void Engine::OnActivated(Component& c) {
  if (c._destroyCalled || c._gameObject->_building) return;
  if (!c._awoken) {
    // Set before the hook, so an activation caused from inside Awake does not run Awake again.
    c._awoken = true;
    RunHookGuarded(c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed the component or deactivated its object, in which case OnEnable
    // must not follow.
    if (c.isDestroying() || !c._gameObject->activeInHierarchy()) {
      QueueStart(c);
      return;
    }
  }
  // If Awake disables and enables its own component, SetEnabled has already led to OnEnable. The
  // _enabledCalled flag keeps it from running twice.
  if (c._enabled && !c._enabledCalled) {
    c._enabledCalled = true;
    RunHookGuarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
  QueueStart(c);
}

void Engine::OnDeactivated(Component& c) {
  // OnDisable answers an OnEnable that ran. A component that was disabled from the start gets
  // neither, and a second deactivation does nothing.
  if (c._enabledCalled) {
    c._enabledCalled = false;
    RunHookGuarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto entry = std::make_unique<detail::RoutineEntry>();
  entry->id = ++_nextRoutineId;
  entry->owner = Ref<Component>(&owner);
  entry->root = routine.Release();
  entry->leaf = entry->root;
  // The coroutine keeps a plain pointer to its entry. The entry is held by unique_ptr, so its
  // address stays the same when _routines grows or is compacted.
  entry->root.promise().entry = entry.get();
  detail::RoutineEntry* raw = entry.get();
  _routinesById.emplace(raw->id, raw);
  // Matched by the decrement in EraseEndedRoutines; StopRoutinesOf relies on this count to skip
  // its walk.
  ++owner._routineCount;
  _routines.push_back(std::move(entry));
  // Runs now up to its first wait.
  detail::RoutineEntry*& current = detail::CurrentRoutineEntry();
  detail::RoutineEntry* saved = current;
  current = raw;
  raw->running = true;
  raw->root.resume();
  raw->running = false;
  current = saved;
  const RoutineHandle handle{raw->id};
  // A routine that ended before its first wait is removed at once, and the returned handle then
  // matches no entry, so IsRoutineRunning gives false.
  if (raw->finished() || raw->stopped) EraseEndedRoutines();
  return handle;
}

// A stopped routine's frame goes in the next sweep (or at once when it is not running):
// stopping is a look-up, not a walk over every routine.
void Engine::StopRoutine(RoutineHandle handle) {
  auto it = _routinesById.find(handle.id);
  if (it == _routinesById.end()) return;
  it->second->stopped = true;
  // A routine that stops itself is just marked, and its frame is released in a later sweep once it
  // has returned control.
  if (!it->second->running) EraseEndedRoutines();
}

void Engine::StopRoutinesOf(const Component& c) {
  if (c._routineCount == 0) return;  // the common case: deactivating objects without routines
  for (auto& e : _routines) {
    if (e->owner.id() == c.handle()) e->stopped = true;
  }
  EraseEndedRoutines();
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
  auto it = _routinesById.find(handle.id);
  return it != _routinesById.end() && !it->second->stopped && !it->second->finished();
}

void Engine::EraseEndedRoutines() {
  std::erase_if(_routines, [this](const std::unique_ptr<detail::RoutineEntry>& e) {
    if (e->running || !(e->stopped || e->finished())) return false;
    // The owner may already be gone when its routines are swept, and then there is no count to
    // lower.
    if (Component* owner = e->owner.get()) --owner->_routineCount;
    _routinesById.erase(e->id);
    return true;
  });
}

void Engine::ScheduleInvoke(Component& c, std::string method, float delay, float repeat) {
  // A negative delay counts as 0, which makes the call due at the next RunInvokes pass.
  _invokes.push_back(InvokeEntry{Ref<Component>(&c), std::move(method), _clock.time + std::max(0.0f, delay), repeat});
}

void Engine::CancelInvoke(const Component& c, std::string_view method) {
  for (auto& e : _invokes) {
    // Entries are marked and not erased, because a method called by RunInvokes may cancel while
    // that pass walks the vector by index.
    if (e.target.get() == &c && (method.empty() || e.method == method)) e.cancelled = true;
  }
}

bool Engine::IsInvoking(const Component& c, std::string_view method) const {
  return std::any_of(_invokes.begin(), _invokes.end(), [&](const InvokeEntry& e) {
    return !e.cancelled && e.target.get() == &c && (method.empty() || e.method == method);
  });
}

// --- objects -----------------------------------------------------------------

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject());
  GameObject& ref = *go;
  ref.SetName(std::move(name));
  ref._scene = parent != nullptr ? parent->gameObject().scene() : _activeScene.get();
  // The object's own position in _objects, which lets RemoveObject find it without a search; it
  // must be updated whenever the entry moves.
  ref._engineIndex = _objects.size();
  _objects.push_back(std::move(go));
  auto t = std::make_unique<Transform>();
  ref._transform = t.get();
  ref._components.push_back(std::move(t));
  ref._transform->_gameObject = &ref;
  ref._transform->_typeInfo = detail::FindTypeInfoFor(typeid(Transform));
  RegisterComponent(*ref._transform);
  if (parent != nullptr) {
    ref._transform->_parent = parent;
    parent->_children.push_back(ref._transform);
    ref._activeInHierarchy = parent->gameObject().activeInHierarchy();
  } else {
    ref._scene->_roots.push_back(ref._transform);
  }
  return ref;
}

void Engine::Destroy(Object* object, float delaySeconds) {
  if (object == nullptr || object->isDestroying()) return;
  // Until the delay ends the object is not marked as being destroyed, so look-ups still find it
  // and an immediate Destroy still takes effect.
  if (delaySeconds > 0) {
    _delayedDestroys.push_back({object->handle(), _clock.time + delaySeconds});
    return;
  }
  if (dynamic_cast<Transform*>(object) != nullptr) {
    Debug::LogError("A Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    std::vector<GameObject*> subtree;
    // The whole subtree is marked at once, so Find and the tag look-ups skip it from here on. The
    // top object alone is queued, since DestroyNow takes its children along.
    CollectSubtree(*go, subtree);
    for (GameObject* g : subtree) {
      g->_destroying = true;
      for (auto& c : g->_components) c->_destroying = true;
      g->ForgetLookups();
    }
  } else {
    object->_destroying = true;
    if (auto* c = dynamic_cast<Component*>(object); c != nullptr && c->_gameObject != nullptr) {
      c->_gameObject->ForgetLookups();
    }
  }
  ++StructureEdits::stamp;
  _pendingDestroys.push_back(object);
}

void Engine::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  // Parents come before their children in the result; DestroyNow walks it backwards to remove
  // children first.
  out.push_back(&go);
  for (Transform* c : go.transform().children()) CollectSubtree(c->gameObject(), out);
}

void Engine::FlushDestroys() { RunDestroys(); }

void Engine::RunDestroys() {
  // OnDestroy may ask for more destroys; they happen in this same pass.
  while (!_pendingDestroys.empty()) {
    std::vector<Object*> batch;
    batch.swap(_pendingDestroys);
    std::vector<detail::HandleId> handles;
    handles.reserve(batch.size());
    // Handles are taken before anything is freed, because destroying one entry can free another.
    // With a parent and its child in one batch, the child's pointer may dangle, but its handle
    // resolves to null.
    for (Object* o : batch) handles.push_back(o->handle());
    for (size_t i = 0; i < batch.size(); ++i) {
      Object* o = detail::ResolveHandle(handles[i]);
      if (o == nullptr) continue;  // went with an ancestor
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(*c);
      } else {
        o->InvalidateHandle();  // assets are owned by the resource cache
      }
    }
  }
}

void Engine::DestroyComponentNow(Component& c) {
  GameObject& go = c.gameObject();
  // The order matters: OnDisable and OnDestroy run while the component is complete, then systems,
  // routines, delayed calls and lists let go of it, and erasing it from its owner frees it last.
  OnDeactivated(c);
  if (c._awoken && !c._destroyCalled) {
    c._destroyCalled = true;
    RunHookGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  ForEachSystem([&](EngineSystem& s) { s.OnComponentDestroyed(c); });
  StopRoutinesOf(c);
  CancelInvoke(c, {});
  Unlist(c);
  c.InvalidateHandle();
  auto& comps = go._components;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == &c) {
      comps.erase(it);
      break;
    }
  }
  go.ForgetLookups();
}

void Engine::DestroyNow(GameObject& go) {
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  std::vector<detail::HandleId> handles;
  for (GameObject* g : subtree) {
    g->_destroying = true;
    handles.push_back(g->handle());
  }
  // Hooks first, for the whole subtree, while every object still exists.
  for (GameObject* g : subtree) {
    // Walked by index, with the size read anew each turn, because a hook may add components and
    // move the vector's storage.
    for (size_t i = 0; i < g->_components.size(); ++i) {
      Component& c = *g->_components[i];
      c._destroying = true;
      OnDeactivated(c);
    }
    g->ForgetLookups();
  }
  // OnDestroy gets its own pass, after OnDisable has run across the subtree, so an object's
  // OnDestroy can still reach its parents and children.
  for (GameObject* g : subtree) {
    for (size_t i = 0; i < g->_components.size(); ++i) {
      Component& c = *g->_components[i];
      if (c._awoken && !c._destroyCalled) {
        c._destroyCalled = true;
        RunHookGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
      }
    }
  }
  for (GameObject* g : subtree) {
    for (auto& c : g->_components) {
      ForEachSystem([&](EngineSystem& s) { s.OnComponentDestroyed(*c); });
      Unlist(*c);
    }
  }
  // Out of the hierarchy, then gone: children first.
  Transform& t = go.transform();
  if (t._parent != nullptr) {
    std::erase(t._parent->_children, &t);
    t._parent = nullptr;
  } else if (go._scene != nullptr) {
    std::erase(go._scene->_roots, &t);
  }
  // Handles are invalidated before the memory goes, so references to these objects resolve to null
  // from here on.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->_components) c->InvalidateHandle();
    g->InvalidateHandle();
    RemoveObject(*g);
  }
  SweepDeadOwners();
}

// Routines and delayed calls whose component is gone: one pass for a whole subtree.
void Engine::SweepDeadOwners() {
  for (auto& e : _routines) {
    if (!e->owner) e->stopped = true;
  }
  EraseEndedRoutines();
  std::erase_if(_invokes, [](const InvokeEntry& e) { return !e.target; });
}

void Engine::RemoveObject(GameObject& go) {
  const size_t i = go._engineIndex;
  CANTOSS_ASSERT(i < _objects.size() && _objects[i].get() == &go, "an object the engine does not hold is removed");
  // The last object fills the gap: removing index 1 of 4 moves index 3 there and updates its
  // _engineIndex. The removed one is held aside and freed once the list is consistent again.
  std::unique_ptr<GameObject> owned = std::move(_objects[i]);
  if (i + 1 != _objects.size()) {
    _objects[i] = std::move(_objects.back());
    _objects[i]->_engineIndex = i;
  }
  _objects.pop_back();
  // The order of _objects is not the order of the scene; FindObjectOfType walks it and
  // the scene order lives in the roots and children lists.
  owned.reset();
}

void Engine::DontDestroyOnLoad(GameObject& go) {
  Transform& t = go.transform();
  if (t.parent() != nullptr) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + go.name() + "' is moved to the root");
    t.SetParent(nullptr, true);
  }
  if (go._scene == _persistentScene.get()) return;
  // The root moves from its scene's list to the persistent one, and the whole subtree then has its
  // scene changed to match.
  std::erase(go._scene->_roots, &t);
  _persistentScene->_roots.push_back(&t);
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) g->_scene = _persistentScene.get();
}

GameObject* Engine::Find(std::string_view name) const {
  // When several objects match, the first in _objects wins, and that order can change as
  // RemoveObject fills gaps.
  for (const auto& go : _objects) {
    if (!go->isDestroying() && go->activeInHierarchy() && go->name() == name) return go.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& go : _objects) {
    if (!go->isDestroying() && go->activeInHierarchy() && go->tag() == tag) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : _objects) {
    if (!go->isDestroying() && go->activeInHierarchy() && go->tag() == tag) out.push_back(go.get());
  }
  return out;
}

// --- systems -----------------------------------------------------------------

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  const int order = system->order();
  // Inserting before the first system of higher order keeps systems of equal order in the sequence
  // they were added: orders 0, 10, 20 plus another 10 puts the new one third.
  auto it = std::find_if(_systems.begin(), _systems.end(), [&](const auto& s) { return s.second->order() > order; });
  _systems.insert(it, {type, std::move(system)});
  _systemsDirty = true;
  // The cache also remembers types that were not found, so a new system must clear it or it could
  // stay hidden behind a stored null.
  _systemCache.clear();
}

EngineSystem* Engine::FindSystemByType(std::type_index type) const {
  // Not while the engine goes: systems are being destroyed, and what the cache holds with them.
  if (_shuttingDown) return FindSystemUncached(type);
  if (auto hit = _systemCache.find(type.name()); hit != _systemCache.end()) return hit->second;
  EngineSystem* found = FindSystemUncached(type);
  _systemCache.emplace(type.name(), found);
  return found;
}

EngineSystem* Engine::FindSystemUncached(std::type_index type) const {
  // One type's name string is in practice the same object in every library, so comparing
  // name addresses finds a system without type_info's string compare for each one passed
  // on the way (a frame asks for systems dozens of times); the full comparison follows for
  // a type whose names were not merged.
  for (const auto& s : _systems) {
    if (s.first.name() == type.name()) return s.second.get();
  }
  for (const auto& s : _systems) {
    if (s.first == type) return s.second.get();
  }
  return nullptr;
}

// --- scenes ------------------------------------------------------------------

Scene& Engine::activeScene() { return *_activeScene; }
Scene& Engine::persistentScene() { return *_persistentScene; }

void Engine::RequestSceneLoad(std::string name) { _pendingScene = std::move(name); }

void Engine::DoSceneLoad() {
  std::string name;
  // Emptied before loading, so a request made during the load is kept for the next frame.
  name.swap(_pendingScene);
  std::string error = LoadSceneNow(name);
  if (!error.empty()) Debug::LogError(error);
}

namespace SceneManager {
void LoadScene(const std::string& name) { Engine::Current().RequestSceneLoad(name); }
Scene& GetActiveScene() { return Engine::Current().activeScene(); }
Event<Scene&>& sceneLoaded() { return Engine::Current().sceneLoaded(); }
}  // namespace SceneManager

// --- clocks ------------------------------------------------------------------

namespace Time {
namespace {
// Null when no engine runs. The getters then fall back to 0, apart from a fixed step of 0.02 and a
// time scale of 1, and SetTimeScale does nothing.
const Engine::Clock* C() {
  Engine* e = Engine::TryCurrent();
  return e != nullptr ? &e->clock() : nullptr;
}
}  // namespace
float time() { return C() ? static_cast<float>(C()->time) : 0.0f; }
float deltaTime() { return C() ? C()->deltaTime : 0.0f; }
float unscaledTime() { return C() ? static_cast<float>(C()->unscaledTime) : 0.0f; }
float unscaledDeltaTime() { return C() ? C()->unscaledDeltaTime : 0.0f; }
float realtimeSinceStartup() { return C() ? static_cast<float>(C()->realtime) : 0.0f; }
float fixedDeltaTime() { return C() ? C()->fixedDeltaTime : 0.02f; }
float fixedTime() { return C() ? static_cast<float>(C()->fixedTime) : 0.0f; }
float timeScale() { return C() ? C()->timeScale : 1.0f; }
void SetTimeScale(float scale) {
  if (Engine* e = Engine::TryCurrent()) e->SetTimeScale(scale);
}
int64_t frameCount() { return C() ? C()->frameCount : 0; }
}  // namespace Time

}  // namespace cantoss
