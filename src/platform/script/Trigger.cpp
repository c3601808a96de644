/*
 * Connects a start, a named event or a direct call to one action list, with Fire as the common
 * path. The event subscription follows enabling and disabling, and _subscribed keeps the two calls
 * paired.
 */
#include "platform/script/Trigger.h"

#include "platform/engine/Registration.h"
#include "platform/engine/Log.h"
#include "platform/script/ActionList.h"
#include "platform/script/ConditionList.h"
#include "platform/script/EventDispatchManager.h"

namespace cantoss::script {

bool Trigger::Fire(GameObject* target) {
  GameObject* forWhom = target != nullptr ? target : &gameObject();
  ActionList* list = actions ? actions.get() : GetComponent<ActionList>();
  // Checked before the conditions, so a missing list is logged even when they would have failed.
  if (list == nullptr) {
    Debug::LogWarning("Trigger on '" + gameObject().name() + "' has no action list to run");
    return false;
  }
  if (conditions && !conditions->Check(forWhom)) return false;
  return list->Execute(forWhom);
}

void Trigger::Start() {
  if (on == On::Start) Fire(nullptr);
}

void Trigger::OnEnable() {
  // The flag prevents a second subscription, which could run the list twice for one event.
  if (on != On::NamedEvent || _subscribed) return;
  if (eventName.empty()) {
    Debug::LogWarning("Trigger on '" + gameObject().name() + "' listens to a named event but names none");
    return;
  }
  EventDispatchManager::Subscribe(eventName, this, &Trigger::OnNamedEvent);
  _subscribed = true;
}

void Trigger::OnDisable() {
  if (!_subscribed) return;
  // Unsubscribing needs the name used to subscribe, so eventName must not change while _subscribed
  // is true. During application exit the dispatcher is not called.
  _subscribed = false;
  if (!EventDispatchManager::IsExitingApplication()) EventDispatchManager::Unsubscribe(eventName, this, &Trigger::OnNamedEvent);
}

// A null sender makes Fire use the trigger's own object.
void Trigger::OnNamedEvent(GameObject* sender) { Fire(sender); }

CANTOSS_TYPE(Trigger) {
  t.Base<Component>();
  t.FullName("cantoss.script.Trigger");
  t.Enum<Trigger::On>({{"Start", 0}, {"NamedEvent", 1}, {"Manual", 2}});
  t.Field("on", &Trigger::on);
  t.Field("eventName", &Trigger::eventName);
  t.Field("actions", &Trigger::actions);
  t.Field("conditions", &Trigger::conditions);
  t.Method("Fire", &Trigger::WiredFire);
}

}  // namespace cantoss::script
