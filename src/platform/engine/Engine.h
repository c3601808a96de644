#pragma once
// The engine: owns every scene object, runs the frame, keeps the clocks.
//
// One frame, in order:
//   1. OnFrameBegin of the systems (input: window events become fingers).
//   2. The scene load asked for last frame; Start of components not yet started.
//   3. Physics, by accumulator in steps of Time::fixedDeltaTime() (0.02 s): each step runs
//      the FixedUpdate hooks, then OnFixedStep of the systems (step the worlds, apply drag,
//      dispatch contacts), then routines waiting for the step. Start again for components
//      created during the steps.
//   4. Update hooks; routines waiting on time, the next frame or a condition; delayed
//      calls (Invoke); OnAfterRoutines (tweens); LateUpdate hooks; OnLateUpdate (cameras).
//   5. OnRender; routines waiting for the end of the frame; OnFrameEnd; deferred destroys.
//
// Clocks: Step(seconds) advances by the real frame time (window host); Step() advances
// by the virtual frame of 1/60 s for all clocks (headless: deterministic and as fast as the
// machine allows). Main thread only. There is one engine at a time (tests make one per
// test); Engine::Current() is it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

class Scene;
class Template;
namespace detail {
struct RoutineEntry;
}

struct EngineOptions {
  // Seconds one Step() advances on the virtual clock.
  float virtualFrameSeconds = 1.0f / 60.0f;
  // Seeds the shared random generator when set.
  std::optional<uint32_t> seed;
  // Longest game time one frame may advance (a stall does not run hundreds of steps).
  float maximumDeltaTime = 1.0f / 3.0f;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // One frame on the virtual clock.
  void Step();
  // One frame of realSeconds (scaled by the time scale for game time).
  void Step(float realSeconds);
  void StepFrames(int frames);
  // Steps until pred() is true or maxFrames have run; returns whether pred() held.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames);

  // --- objects ---
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame (or after delaySeconds of scaled time). Destroying a
  // GameObject destroys its children and components; a Transform cannot be destroyed alone.
  void Destroy(Object* object, float delaySeconds = 0.0f);
  // Runs every destroy asked for so far, now (tests and scene changes).
  void FlushDestroys();
  void DontDestroyOnLoad(GameObject& go);

  // The first active, enabled-or-not component of T in the loaded scenes (objects inactive
  // in the hierarchy are skipped unless includeInactive). Costs a walk over all objects.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  GameObject* Find(std::string_view name) const;        // active objects only
  GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

  // --- systems ---
  template <class T>
  T& GetSystem();
  template <class T>
  T* FindSystem() const;

  // --- scenes ---
  Scene& activeScene();
  Scene& persistentScene();
  // Loads in single mode at the start of the next frame.
  void RequestSceneLoad(std::string name);
  bool sceneLoadPending() const { return !_pendingScene.empty(); }
  // Loads now, between frames; returns an error text ("" on success). Nothing of the new
  // scene is created when its file has an error; the old scene is then kept.
  std::string LoadSceneNow(const std::string& name);
  // Builds a scene from JSON text (tests, tools); same rules as a file.
  std::string LoadSceneFromJson(const std::string& json, const std::string& name);
  // The same, for the file at path (named in error texts and kept as the scene's path).
  std::string LoadSceneFromJson(const std::string& json, const std::string& name, const std::string& path);
  Event<Scene&>& sceneLoaded() { return _sceneLoaded; }

  // --- clocks ---
  struct Clock {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  const Clock& clock() const { return _clock; }
  void SetTimeScale(float scale) { _clock.timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float seconds) { _clock.fixedDeltaTime = seconds; }

  // --- internals the object model calls ---
  void RegisterComponent(Component& c);
  void OnActivated(Component& c);    // became active and enabled
  void OnDeactivated(Component& c);  // stopped being active and enabled
  void StopRoutinesOf(const Component& c);
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void ScheduleInvoke(Component& c, std::string method, float delay, float repeat);
  void CancelInvoke(const Component& c, std::string_view method);  // empty: all
  bool IsInvoking(const Component& c, std::string_view method) const;
  bool IsRoutineRunning(RoutineHandle handle) const;
  // Builds objects from parsed scene or template JSON (see SceneLoader.cpp).
  friend class SceneBuilder;

 private:
  friend class GameObject;
  friend class Component;
  void Frame(float unscaledDelta, float realDelta);
  void RunStarts();
  void QueueStart(Component& c);
  template <class SlotOf>
  static void Compact(std::vector<Component*>& list, SlotOf slotOf);
  void Unlist(Component& c);
  void SweepDeadOwners();
  void EraseEndedRoutines();
  void RunHook(uint32_t bit);
  void RunRoutines(int phase);
  void RunInvokes();
  void RunDestroys();
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
  void RemoveObject(GameObject& go);
  void DoSceneLoad();
  template <class Fn>
  void ForEachSystem(Fn&& fn);
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  EngineSystem* FindSystemByType(std::type_index type) const;
  EngineSystem* FindSystemUncached(std::type_index type) const;

  EngineOptions _options;
  Clock _clock;
  double _fixedAccumulator = 0;

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::unique_ptr<Scene> _activeScene;
  std::unique_ptr<Scene> _persistentScene;
  std::string _pendingScene;
  Event<Scene&> _sceneLoaded;

  std::vector<Component*> _hookLists[3];  // FixedUpdate, Update, LateUpdate; nulls compacted at frame end
  // Components active, enabled and awake whose Start has not run, in registration order
  // (_startsUnsorted when one registered earlier joined behind a later one).
  std::vector<Component*> _pendingStarts;
  bool _startsUnsorted = false;
  uint64_t _startsTail = 0;  // the latest registration in the list
  uint64_t _nextSequence = 0;
  std::vector<Object*> _pendingDestroys;
  struct DelayedDestroy {
    detail::HandleId target;
    double due;
  };
  std::vector<DelayedDestroy> _delayedDestroys;

  std::vector<std::unique_ptr<detail::RoutineEntry>> _routines;
  std::unordered_map<uint64_t, detail::RoutineEntry*> _routinesById;
  uint64_t _nextRoutineId = 0;
  struct InvokeEntry {
    Ref<Component> target;
    std::string method;
    double due;
    float repeat;  // <= 0: once
    bool cancelled = false;
  };
  std::vector<InvokeEntry> _invokes;

  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> _systems;
  // Look-ups by the address of the type's name; a system is never removed before the engine
  // goes, so entries only need dropping when one is added (a miss may have been cached).
  mutable std::unordered_map<const char*, EngineSystem*> _systemCache;
  std::vector<EngineSystem*> _systemsSnapshot;
  bool _systemsDirty = true;
  int _systemsDepth = 0;
  bool _shuttingDown = false;
};

// --- free functions in the spirit of the engine's static API ---

inline GameObject& GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateGameObject(std::move(name), parent);
}
inline void Destroy(Object* object, float delaySeconds = 0.0f) {
  if (object != nullptr) Engine::Current().Destroy(object, delaySeconds);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* e = Engine::TryCurrent();
  return e != nullptr ? e->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  Engine* e = Engine::TryCurrent();
  return e != nullptr ? e->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (const auto& go : _objects) {
    if (go->isDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& go : _objects) {
    if (go->isDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class T>
T& Engine::GetSystem() {
  if (EngineSystem* s = FindSystemByType(typeid(T))) return static_cast<T&>(*s);
  auto system = std::make_unique<T>();
  T& ref = *system;
  AddSystem(typeid(T), std::move(system));
  return ref;
}

template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
  // Over a snapshot: a system created during a phase joins from the next phase on, and
  // one inserted before the current place does not make another run twice.
  // The snapshot is rebuilt only outside every phase, so a nested phase (a scene load
  // inside a routine) never changes the list an outer phase is walking.
  if (_systemsDirty && _systemsDepth == 0) {
    _systemsSnapshot.clear();
    for (auto& s : _systems) _systemsSnapshot.push_back(s.second.get());
    _systemsDirty = false;
  }
  ++_systemsDepth;
  const size_t n = _systemsSnapshot.size();
  for (size_t i = 0; i < n; ++i) fn(*_systemsSnapshot[i]);
  --_systemsDepth;
}

template <class T>
T* Engine::FindSystem() const {
  return static_cast<T*>(FindSystemByType(typeid(T)));
}

}  // namespace cantoss
