/*
 * Starts a walk in InstantExecute and, when asked to wait, holds the list in Execute until that
 * walk is over. The character and the number of its walk are shared through _moving and _move,
 * which also let Stop end the right walk.
 */
#include "platform/script/actions/ActionMoveCharacter.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/script/Character.h"
#include "platform/script/Marker.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionMoveCharacter::InstantExecute(GameObject* target, const ActionSequence&, int) {
  // Cleared first, so that a skipped run leaves no earlier walk for Stop to act on.
  _moving.reset();
  _move = 0;
  Character* c = character.Get(target);
  const Marker* m = marker.get();
  if (c == nullptr || m == nullptr) {
    Debug::LogWarning("Action list '" + gameObject().name() + "': no " + (c == nullptr ? "character" : "marker") +
                      " to move; skipped");
    return true;
  }
  _moving = Ref<Character>(c);
  _move = c->MoveTo(*m);
  return !waitUntilArrives;
}

Routine ActionMoveCharacter::Execute(Ref<GameObject>, ActionSequence, int) {
  // The wait works on its own copies, so it does not depend on members that Stop clears.
  const Ref<Character> moving = _moving;
  const uint64_t move = _move;
  // Arrived, or the walk was replaced or cut short: either way this step is over.
  co_await WaitUntil([moving, move] { return !moving || moving->currentMove() != move; });
  _moving.reset();
}

void ActionMoveCharacter::Stop() {
  // The move number names the walk this action started, as the character may have begun another
  // since.
  if (Character* c = _moving.get()) c->Stop(_move);
  _moving.reset();
}

CANTOSS_TYPE(ActionMoveCharacter) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionMoveCharacter");
  t.Field("character", &ActionMoveCharacter::character);
  t.Field("marker", &ActionMoveCharacter::marker);
  t.Field("waitUntilArrives", &ActionMoveCharacter::waitUntilArrives);
}

}  // namespace cantoss::script
