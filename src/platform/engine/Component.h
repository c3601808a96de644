#pragma once
// Component: a behaviour on a scene object. Override the hooks you need; the engine calls
// them in this order (see Engine.h for the whole frame):
//   Awake       once, when the component is created on an active object, or when its
//               object first becomes active; before any other hook
//   OnEnable    after Awake, and each time it becomes active and enabled again
//   Start       once, before its first FixedUpdate/Update, at the next Start point of the
//               frame (objects created during play included); waits while disabled
//   FixedUpdate each physics step (0.02 s), before the world steps
//   Update      each frame, while active and enabled
//   LateUpdate  each frame after Update, routines and tweens
//   OnDisable   when it stops being active and enabled, and before OnDestroy
//   OnDestroy   once, at the end of the frame in which Destroy was asked for
// Contact hooks come from the physics modules after each step, on every component of both
// objects. Routines started on a component stop when its object is deactivated or the
// component destroyed; disabling the component alone does not stop them.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace cantoss {

class GameObject;
class Transform;
struct TypeInfo;
namespace physics3d {
class Collider;
struct Collision;
}  // namespace physics3d
namespace physics2d {
class Collider2D;
struct Collision2D;
}  // namespace physics2d

namespace detail {
enum HookBits : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // The component's own switch. Transforms are always enabled.
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;

  // Routines: run at once up to their first wait, then resumed by the engine.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls of a registered method by name (see TypeRegistry.h), in scaled seconds.
  // A name the type does not register logs an error and schedules nothing.
  void Invoke(std::string_view methodName, float delaySeconds);
  void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view methodName);
  void CancelInvoke();
  bool IsInvoking(std::string_view methodName) const;

  // The registered type of this component, or nullptr for an unregistered class.
  const TypeInfo* typeInfo() const { return _typeInfo; }

  // Shortcuts to the owner's look-ups.
  template <class T>
  T* GetComponent() const;

 public:
  // Hooks are public, and overrides must be too: the engine looks at which ones a class
  // declares (ComponentHooks) to skip the per-frame calls it does not need.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact hooks, called by the physics modules after each step.
  virtual void OnTriggerEnter(physics3d::Collider& /*other*/) {}
  virtual void OnTriggerStay(physics3d::Collider& /*other*/) {}
  virtual void OnTriggerExit(physics3d::Collider& /*other*/) {}
  virtual void OnCollisionEnter(const physics3d::Collision& /*collision*/) {}
  virtual void OnCollisionStay(const physics3d::Collision& /*collision*/) {}
  virtual void OnCollisionExit(const physics3d::Collision& /*collision*/) {}
  virtual void OnTriggerEnter2D(physics2d::Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(physics2d::Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(physics2d::Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const physics2d::Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const physics2d::Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const physics2d::Collision2D& /*collision*/) {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilder;
  template <class T>
  friend struct ComponentHooks;

  GameObject* _gameObject = nullptr;
  const TypeInfo* _typeInfo = nullptr;
  uint32_t _hooks = 0;          // detail::HookBits this class overrides
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _destroyCalled = false;
  // Places in the engine's hook lists and in its list of Starts due, so removal is O(1).
  // A component waiting for Start while inactive or disabled is in no list at all: it joins
  // the due list when it becomes active and enabled.
  static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
  uint32_t _hookSlot[3] = {kNoSlot, kNoSlot, kNoSlot};
  uint32_t _startSlot = kNoSlot;
  uint64_t _sequence = 0;      // order of registration: the order Starts run in
  uint32_t _routineCount = 0;  // routines this component owns that have not ended
};

namespace detail {
void ReportHookException(const Component& c, const char* hook, const char* what);
}  // namespace detail

// Runs one hook of a component. A hook that throws is logged ("Exception in <hook> of
// '<object>'") and the frame goes on, as it would in the shipped game. Every place that calls
// component hooks (the frame, the physics modules' contact dispatch) goes through this.
template <class Fn>
void RunHookGuarded(const Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    detail::ReportHookException(c, hook, e.what());
  } catch (...) {
    detail::ReportHookException(c, hook, nullptr);
  }
}

// Which per-frame hooks a class overrides, so the engine skips the rest without a call.
template <class T>
struct ComponentHooks {
  static constexpr uint32_t Bits() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= detail::kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= detail::kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= detail::kHookLateUpdate;
    return bits;
  }
};

}  // namespace cantoss
