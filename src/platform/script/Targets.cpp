/*
 * Resolves a target setting to a live object or Character at the moment of the call, so nothing
 * found here is cached. TargetCharacter leans on TargetGameObject except for the player.
 */
#include "platform/script/Targets.h"

#include "platform/engine/Engine.h"
#include "platform/script/Character.h"
#include "platform/script/HookCamera.h"

namespace cantoss::script {

GameObject* FindPlayer() {
  if (Character* player = Character::Player()) return &player->gameObject();
  // Without a running engine there is no tag search, and the result is nullptr.
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? engine->FindWithTag("Player") : nullptr;
}

GameObject* TargetGameObject::Get(GameObject* invoker) const {
  GameObject* go = nullptr;
  switch (kind) {
    case TargetKind::Player: go = FindPlayer(); break;
    case TargetKind::Invoker: go = invoker; break;
    case TargetKind::GameObject: go = object.get(); break;
    case TargetKind::MainCamera: go = HookCamera::MainCamera(); break;
  }
  return IsAlive(go) ? go : nullptr;
}

Character* TargetCharacter::Get(GameObject* invoker) const {
  // Asks for the player directly, so the tag fallback in FindPlayer plays no part here.
  if (kind == TargetKind::Player) return Character::Player();
  TargetGameObject target(kind);
  target.object = object;
  GameObject* go = target.Get(invoker);
  return go != nullptr ? go->GetComponent<Character>() : nullptr;
}

}  // namespace cantoss::script
