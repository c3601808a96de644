#pragma once
// Trigger: starts an action list when something happens.
//
//   {"type": "Trigger", "on": "NamedEvent", "eventName": "onGameWon", "actions": "@winList"}
//
// - OnStart: when the trigger first runs (for a scene's objects: when the scene starts),
//   for the trigger's own object.
// - NamedEvent: each time the named event is dispatched while the trigger is enabled, for
//   the event's sender (the trigger's own object when the event has none).
// - Manual: only when scene wiring or code calls Fire.
// The list is `actions`, or the ActionList on the trigger's own object when unset. When
// `conditions` is set, the list starts only if they hold for that target.
#include <string>

#include "platform/engine/Component.h"

namespace cantoss::script {

class ActionList;
class ConditionList;

class Trigger final : public Component {
 public:
  enum class On { Start = 0, NamedEvent = 1, Manual = 2 };

  On on = On::Start;
  std::string eventName;
  Ref<ActionList> actions;
  Ref<ConditionList> conditions;

  // Starts the list for target (nullptr: this object) if the conditions hold; false when
  // nothing started.
  bool Fire(GameObject* target = nullptr);
  void WiredFire() { Fire(nullptr); }

 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnNamedEvent(GameObject* sender);
  bool _subscribed = false;
};

}  // namespace cantoss::script
