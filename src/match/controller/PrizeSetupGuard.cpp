/*
 * Runs a per-prize timer during setup and acts on two outcomes: a prize unreachable for too long
 * goes back to the box, and a setup that cannot be completed is concluded early. Update first
 * leaves if anything makes reach unjudgeable, then takes each free prize through IsPickable and
 * IsResting and records the result in its Watch. The Watch entries persist between frames, and
 * IsLost reads them to decide which prizes still count as usable. That count and the number of
 * open slots then decide whether setup ends.
 */
#include "match/controller/PrizeSetupGuard.h"

#include <algorithm>
#include <string>

#include "match/controller/CanThrowGameManager.h"
#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/TapeBump.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics3d/Rigidbody.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/touch/FingerSelector.h"

namespace cantoss {

namespace {

// A prize without a selectable cannot be held, so it counts as free as long as it is neither
// collected nor being destroyed.
bool IsFree(const Prize& prize) {
  if (prize.IsCollected() || prize.gameObject().isDestroying()) return false;
  const touch::FingerSelectable* selectable = prize.selectableByFinger.get();
  return selectable == nullptr || !selectable->isSelected();
}

bool IsResting(const Prize& prize, float restSpeed) {
  const physics3d::Rigidbody* body = prize.rigidBody.get();
  return body == nullptr || body->isKinematic || body->velocity().sqrMagnitude() <= restSpeed * restSpeed;
}

// Slots the level still wants filled and that a tape can still take.
int32_t OpenSlots(const CanThrowGameManager& match) {
  int32_t empty = 0;
  for (const Ref<TapeBump>& ref : match.tapes) {
    const TapeBump* tape = ref.get();
    const PrizeSlot* slot = tape != nullptr ? tape->PrizeSlot.get() : nullptr;
    if (slot != nullptr && !slot->PrizePopulated()) ++empty;
  }
  // Both limits matter: a level that wants 5 with 3 placed still needs 2, but with a single empty
  // tape only 1 can be filled.
  return std::min(match.levelData().PrizeSlotCount - match.rewardsPopulatedCount(), empty);
}

}  // namespace

// Projects the prize's position to the screen and asks the selector what a finger there would hit.
// Only that one point is tested, so a prize whose centre is covered is judged by what covers it.
bool PrizeSetupGuard::IsPickable(const Prize& prize) const {
  const CanThrowGameManager* match = CanThrowGameManager::Instance();
  const touch::FingerSelector* selector = match != nullptr ? match->selectPrizeByFinger.get() : nullptr;
  if (selector == nullptr) return false;
  const camera::CameraRig& rig = camera::CameraRig::Main();
  const Vector3 screen = rig.WorldToScreenPoint(prize.transform().position());
  const Vector2 size = rig.screenSize();
  // A depth of zero or less means the point is not in front of the camera, where its x and y would
  // mean nothing. The negated test also turns away NaN.
  if (!(screen.z > 0) || screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y) return false;
  const touch::FingerSelectable* found = selector->FindSelectable(screen.xy());
  if (found == nullptr) return false;
  if (found == prize.selectableByFinger.get()) return true;
  // Another free prize in front: picking that one first uncovers this one.
  const Prize* other = found->GetComponent<Prize>();
  return other != nullptr && IsFree(*other);
}

// Finds the prize's entry or adds one. The reference holds only until the next call, since
// push_back may move the vector's storage.
PrizeSetupGuard::Watch& PrizeSetupGuard::WatchOf(Prize& prize) {
  for (Watch& w : _watches) {
    if (w.prize.get() == &prize) return w;
  }
  _watches.push_back(Watch{Ref<Prize>(&prize)});
  return _watches.back();
}

// Both conditions are needed: a prize that has used up its put-backs but can be picked again has
// its timer at 0 and is usable.
bool PrizeSetupGuard::IsLost(const Watch& w) const {
  return w.putBacks >= maxPutBacks && w.outOfReach >= unpickableSeconds;
}

void PrizeSetupGuard::Update() {
  CanThrowGameManager* match = CanThrowGameManager::Instance();
  PrizeManager* manager = PrizeManager::Instance();
  if (match == nullptr || manager == nullptr || match->HasConcludedRewardsSetup()) return;
  const touch::FingerSelector* selector = match->selectPrizeByFinger.get();
  if (selector == nullptr || !selector->isActiveAndEnabled() || match->hasSelectedItem()) return;
  // A flag apart from the Ref, so that a scene without a camera brain is searched once and not
  // every frame.
  if (!_lookedForBrain) {
    _brain = Ref<camera::CameraBrain>(FindObjectOfType<camera::CameraBrain>());
    _lookedForBrain = true;
  }
  if (const camera::CameraBrain* brain = _brain.get(); brain != nullptr && brain->isBlending()) return;

  const float dt = Time::deltaTime();
  int32_t usable = 0;
  // A copy (kept, so setup frames do not allocate): a put-back may change which prizes
  // are enabled.
  _scratch.assign(manager->enabledPrizes.begin(), manager->enabledPrizes.end());
  // Done before the loop, because erasing would invalidate the Watch reference held there.
  std::erase_if(_watches, [](const Watch& w) { return !w.prize; });
  for (const Ref<Prize>& ref : _scratch) {
    Prize* prize = ref.get();
    if (prize == nullptr || !IsFree(*prize)) continue;
    Watch& w = WatchOf(*prize);
    if (IsPickable(*prize)) {
      w.outOfReach = 0;
    } else if (IsResting(*prize, restSpeed)) {
      // Grows only while the prize rests. One that is out of reach but still moving keeps the time
      // it has, neither reset nor advanced.
      w.outOfReach += dt;
      // With the defaults a prize is put back after 1 second out of reach, three times at most; a
      // fourth full second then makes it lost.
      if (w.outOfReach >= unpickableSeconds && w.putBacks < maxPutBacks) {
        ++w.putBacks;
        ++_putBacks;
        // A fresh period for the new position; it also keeps the prize usable in the count below.
        w.outOfReach = 0;
        Debug::Log("A prize out of the finger's reach is put back in the box: " + prize->gameObject().name());
        manager->PutBack(*prize);
      }
    }
    if (!IsLost(w)) ++usable;
  }
  const int32_t slots = match->levelData().PrizeSlotCount;
  const int32_t placed = match->rewardsPopulatedCount();
  if (placed >= slots) return;
  // A null reason means setup can go on: at least one usable prize and one open slot remain.
  const char* why = usable == 0 ? "no prize left to place" : OpenSlots(*match) <= 0 ? "every tape holds a prize" : nullptr;
  if (why == nullptr) return;
  Debug::Log("Setup ends with " + std::to_string(placed) + " of " + std::to_string(slots) + " slots filled: " + why);
  match->ConcludeRewardsSetup();
}

CANTOSS_TYPE(PrizeSetupGuard) {
  t.Base<Component>();
  t.Field("unpickableSeconds", &PrizeSetupGuard::unpickableSeconds);
  t.Field("restSpeed", &PrizeSetupGuard::restSpeed);
  t.Field("maxPutBacks", &PrizeSetupGuard::maxPutBacks);
}

}  // namespace cantoss
