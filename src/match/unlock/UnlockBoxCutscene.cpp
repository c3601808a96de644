/*
 * Publishes a flag to a script variable and moves a prize into the display box through a coroutine
 * that spans the rest of the frame. Provide starts the coroutine, and PlaceInBox does the work in
 * two steps around the wait.
 */
#include "match/unlock/UnlockBoxCutscene.h"

#include "match/prizes/Prize.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss {

void UnlockBoxCutscene::SetNextLevelUpUnlocksGlobalVariable(bool isUnlocking) {
  nextLevelUnlocks.Set(script::VariableValue(isUnlocking), &gameObject());
}

void UnlockBoxCutscene::Provide(Prize* prize, Vector3 localPosition, Vector3 localScale) {
  if (prize == nullptr) return;
  StartCoroutine(PlaceInBox(Ref<Prize>(prize), localPosition, localScale));
}

Routine UnlockBoxCutscene::PlaceInBox(Ref<Prize> prize, Vector3 localPosition, Vector3 localScale) {
  // Touch goes off at once, so the prize cannot be handled while the coroutine waits.
  if (Prize* p = prize.get()) p->SetTouchComponentsActive(false);
  co_await WaitForEndOfFrame();
  // Looked up again because the prize may have been destroyed during the wait.
  Prize* p = prize.get();
  if (p == nullptr) co_return;
  p->SetTextActive(false);
  p->SetPhysicsSimulationState(false);
  Transform& t = p->transform();
  // Parented first: the local position and scale below are relative to the box.
  t.SetParent(parent.get(), true);
  t.SetLocalPosition(localPosition);
  t.SetLocalScale(localScale);
}

struct UnlockBoxCutscene::Registration {
  static void Describe(TypeBuilder<UnlockBoxCutscene>& t) {
    t.Base<Component>();
    t.Field("nextLevelUnlocks", &UnlockBoxCutscene::nextLevelUnlocks);
    t.Field("parent", &UnlockBoxCutscene::parent);
    t.Method("SetNextLevelUpUnlocksGlobalVariable", &UnlockBoxCutscene::SetNextLevelUpUnlocksGlobalVariable);
  }
};

CANTOSS_TYPE(UnlockBoxCutscene) { UnlockBoxCutscene::Registration::Describe(t); }

}  // namespace cantoss
