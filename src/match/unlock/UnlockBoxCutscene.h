#pragma once
// UnlockBoxCutscene: presents the prize a won level unlocks. At the start of a match the
// controller has it publish, in a visual-scripting variable, whether this match can unlock
// a prize (the authored action lists read it); on such a win the controller creates the
// prize and hands it over, and it is placed inside the display box with the level's
// position and scale, at the end of the frame of the win: frozen, without its price label,
// in the rotation it was made with. The box and its animation are scene data.
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/script/VariableReference.h"
#include "services/LazySingleton.h"

namespace cantoss {

class Prize;

class UnlockBoxCutscene : public LazySingleton<UnlockBoxCutscene> {
 public:
  // Receives the bool (written with this object as the context, for local variables).
  script::VariableReference nextLevelUnlocks;
  // Where in the box the unlocked prize is placed.
  Ref<Transform> parent;

  void SetNextLevelUpUnlocksGlobalVariable(bool isUnlocking);
  void Provide(Prize* prize, Vector3 localPosition, Vector3 localScale);

  struct Registration;

 private:
  Routine PlaceInBox(Ref<Prize> prize, Vector3 localPosition, Vector3 localScale);
};

}  // namespace cantoss
