/*
 * Reports itself finished at once, without using its target, list or index.
 */
#include "economy/loop/ActionLoadNextMinigame.h"

#include "platform/engine/Registration.h"

namespace cantoss {

bool ActionLoadNextMinigame::InstantExecute(GameObject*, const script::ActionSequence&, int) { return true; }

CANTOSS_TYPE(ActionLoadNextMinigame) { t.Base<script::Action>(); }

}  // namespace cantoss
