/*
 * Forwards a component's requests to the GameObject it belongs to and to the running Engine, which
 * holds the routines, delayed calls and hook lists. Tag and transform come from the owner, so they
 * need _gameObject to be set; isActiveAndEnabled and SetEnabled also cope with a component that
 * has no owner. SetEnabled changes the flag and lets the engine run OnEnable or OnDisable, while
 * the Invoke calls check the method name against the registered type before they schedule.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace cantoss {

Component::~Component() = default;

namespace detail {
void ReportHookException(const Component& c, const char* hook, const char* what) {
  std::string text = std::string("Exception in ") + hook + " of '" + c.gameObject().name() + "'";
  if (what != nullptr) text += std::string(": ") + what;
  Debug::LogError(text);
}
}  // namespace detail

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(std::string_view t) const { return _gameObject->CompareTag(t); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject != nullptr && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  if (dynamic_cast<Transform*>(this) != nullptr) return;
  _enabled = enabled;
  // The flag is stored even when no hook may run yet. Engine::OnActivated reads it after Awake, so
  // a component disabled beforehand wakes without OnEnable.
  if (_gameObject == nullptr || !_gameObject->activeInHierarchy() || !_awoken) return;
  Engine& engine = Engine::Current();
  if (enabled) {
    engine.OnActivated(*this);
  } else {
    engine.OnDeactivated(*this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!_gameObject->activeInHierarchy()) {
    Debug::LogError("Cannot start a routine on '" + _gameObject->name() + "': the object is inactive");
    return {};
  }
  return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(*this); }

void Component::Invoke(std::string_view methodName, float delaySeconds) {
  // A repeat of 0 makes Engine::RunInvokes drop the entry after a single call.
  InvokeRepeating(methodName, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatSeconds) {
  const MethodInfo* m = _typeInfo != nullptr ? _typeInfo->FindMethod(methodName) : nullptr;
  // A method that takes an argument is refused like an unknown one, since the delayed call has no
  // argument to pass.
  if (m == nullptr || m->arg != MethodInfo::Arg::None) {
    Debug::LogError("Trying to Invoke method: " + (_typeInfo != nullptr ? _typeInfo->name : std::string("?")) + "." +
                    std::string(methodName) + " couldn't be called.");
    return;
  }
  Engine::Current().ScheduleInvoke(*this, std::string(methodName), delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view methodName) { Engine::Current().CancelInvoke(*this, methodName); }
void Component::CancelInvoke() { Engine::Current().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view methodName) const { return Engine::Current().IsInvoking(*this, methodName); }

}  // namespace cantoss
