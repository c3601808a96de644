#pragma once
// BaseReviveSpot<T>: a trigger volume (under the table, beside it) that puts back whatever
// falls into it. An object entering with tagFilter that has a T is revived, at once or
// after a random pause: moved to spawnPosition, then OnRevive is invoked. The can
// (ThrowableReviveSpot) and the prizes derive their own forms.
//
// Derived types register the shared fields with DescribeFields, in their own CANTOSS_TYPE:
//   CANTOSS_TYPE(ThrowableReviveSpot) { ThrowableReviveSpot::DescribeFields(t); }
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics3d/Collider.h"

namespace cantoss {

template <class T>
class TypeBuilder;

template <class T>
class BaseReviveSpot : public Component {
 public:
  // spawnPosition is in the spot's own space (moves with it) rather than the world's.
  bool useLocalSpace = false;
  Vector3 spawnPosition;
  // Revive after a random pause of reviveWaitTimeRange.x to .y seconds (both ends
  // possible, scaled game time) instead of in the frame of the entry.
  bool useDelayedRevive = false;
  Vector2 reviveWaitTimeRange{0.0f, 1.0f};
  std::string tagFilter = "Can";
  // Invoked after each revive.
  Event<> OnRevive;

  // Registers the fields above for a derived type.
  template <class Spot>
  static void DescribeFields(TypeBuilder<Spot>& t) {
    t.template Base<Component>();
    t.Field("useLocalSpace", &BaseReviveSpot::useLocalSpace);
    t.Field("spawnPosition", &BaseReviveSpot::spawnPosition);
    t.Field("useDelayedRevive", &BaseReviveSpot::useDelayedRevive);
    t.Field("reviveWaitTimeRange", &BaseReviveSpot::reviveWaitTimeRange);
    t.Field("tagFilter", &BaseReviveSpot::tagFilter);
    t.Field("OnRevive", &BaseReviveSpot::OnRevive);
  }

 public:
  void OnTriggerEnter(physics3d::Collider& other) override {
    if (!other.gameObject().CompareTag(tagFilter)) return;
    T* t = other.gameObject().GetComponent<T>();
    if (t == nullptr) return;
    if (useDelayedRevive) {
      DelayedRevive(*t);
    } else {
      Revive(*t);
    }
  }

 protected:
  virtual void DelayedRevive(T& t) { StartCoroutine(WaitAndReviveWaitRoutine(Ref<T>(t))); }

  // Holds a Ref, not a reference: the object may be gone when the pause ends.
  virtual Routine WaitAndReviveWaitRoutine(Ref<T> t) {
    co_await WaitForSeconds(Random::Range(reviveWaitTimeRange.x, reviveWaitTimeRange.y));
    if (T* alive = t.get()) Revive(*alive);
  }

  virtual void Revive(T& t) {
    ResetPosition(t);
    OnRevive.Invoke();
  }

 public:
  // Puts t at the spawn position.
  virtual void ResetPosition(T& t) {
    t.transform().SetPosition(useLocalSpace ? transform().TransformPoint(spawnPosition) : spawnPosition);
  }
};

}  // namespace cantoss
