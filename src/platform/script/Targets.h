#pragma once
// Which scene object (or character) a setting means, read on behalf of the list's target
// (the "invoker": the object that started the list, or the one its caller gave).
//
// Data forms: "Player" (the default), "Invoker", "MainCamera", an object reference "@id"
// or {"ref": "id"}, or {"kind": "GameObject", "object": "@id"}.
#include "platform/engine/GameObject.h"

namespace cantoss::script {

class Character;

enum class TargetKind {
  Player = 0,      // the player's character (see Character::Player)
  Invoker = 1,     // the target the list runs for
  GameObject = 2,  // the object set in the data
  MainCamera = 3,  // the object of the main-camera hook (HookCamera)
};

struct TargetGameObject {
  TargetKind kind = TargetKind::Player;
  Ref<cantoss::GameObject> object;

  TargetGameObject() = default;
  explicit TargetGameObject(TargetKind k) : kind(k) {}

  // nullptr when the object it names does not exist (any more).
  cantoss::GameObject* Get(cantoss::GameObject* invoker) const;
};

struct TargetCharacter {
  TargetKind kind = TargetKind::Player;
  Ref<cantoss::GameObject> object;

  TargetCharacter() = default;
  explicit TargetCharacter(TargetKind k) : kind(k) {}

  // The Character on the object meant; nullptr when there is none.
  Character* Get(cantoss::GameObject* invoker) const;
};

// The player's scene object: the first active Character marked isPlayer, else the first
// active object tagged "Player"; nullptr when there is neither.
cantoss::GameObject* FindPlayer();

}  // namespace cantoss::script
