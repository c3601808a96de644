#include "match/prizes/PrizeDragPlane.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/touch/TouchPlane.h"

namespace cantoss {

touch::TouchPlane* PrizeDragPlane() {
  const CanThrowGameManager* match = CanThrowGameManager::Instance();
  return match != nullptr ? match->OverTablePlane.get() : nullptr;
}

}  // namespace cantoss
