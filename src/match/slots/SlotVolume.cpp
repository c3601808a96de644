/*
 * Follows one can through a trigger and turns its stop into a single delivery. OnTriggerEnter
 * stores the can and subscribes to its onCanStop, OnTriggerExit undoes both, and OnCanStop ends
 * the cycle by switching the component off. _isCanWithin decides whether an exit or a removal
 * request has anything to undo, while the component's enabled state shuts out further contacts.
 */
#include "match/slots/SlotVolume.h"

#include "match/can/Throwable.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/physics3d/Collider.h"

namespace cantoss {

Throwable* SlotVolume::currentThrowable() const { return _currentThrowable.get(); }

// Contacts reach disabled components too: the volume's own switch is tested here.
void SlotVolume::OnTriggerEnter(physics3d::Collider& other) {
  if (!other.CompareTag(targetTag) || !enabled()) return;
  Throwable* can = other.GetComponent<Throwable>();
  if (can == nullptr) return;
  _currentThrowable = Ref<Throwable>(can);
  // Listening once however often the can comes in: a second copy of the handler would pay
  // the slot out twice from one stop.
  can->onCanStop.RemoveListener(this, &SlotVolume::OnCanStop);
  can->onCanStop.AddListener(this, &SlotVolume::OnCanStop);
  onEnterCan.Invoke();
  _isCanWithin = true;
}

void SlotVolume::OnTriggerExit(physics3d::Collider& other) {
  // An exit counts only after a counted entry, so a stray contact cannot clear the stored can.
  if (!other.CompareTag(targetTag) || !_isCanWithin || !enabled()) return;
  if (other.GetComponent<Throwable>() == nullptr) return;
  if (Throwable* can = _currentThrowable.get()) can->onCanStop.RemoveListener(this, &SlotVolume::OnCanStop);
  _currentThrowable.reset();
  _isCanWithin = false;
}

void SlotVolume::OnCanStop() {
  // Off before the event goes out, so listeners already see the volume closed. Later exits are
  // ignored too, which leaves isCanWithin() true after a delivery.
  SetEnabled(false);
  onShouldDeliver.Invoke();
  if (Throwable* can = _currentThrowable.get()) can->onCanStop.RemoveListener(this, &SlotVolume::OnCanStop);
}

void SlotVolume::RemovePreviousCanStopListener() {
  if (!_isCanWithin) return;
  if (Throwable* can = _currentThrowable.get()) can->onCanStop.RemoveListener(this, &SlotVolume::OnCanStop);
  // _currentThrowable stays set, so currentThrowable() can still return a can the volume no longer
  // listens to.
  _isCanWithin = false;
}

struct SlotVolume::Registration {
  static void Describe(TypeBuilder<SlotVolume>& t) {
    t.Base<Component>();
    t.Field("targetTag", &SlotVolume::targetTag);
    t.Field("onShouldDeliver", &SlotVolume::onShouldDeliver);
    t.Field("onEnterCan", &SlotVolume::onEnterCan);
    t.Method("RemovePreviousCanStopListener", &SlotVolume::RemovePreviousCanStopListener);
  }
};

CANTOSS_TYPE(SlotVolume) { SlotVolume::Registration::Describe(t); }

}  // namespace cantoss
