#pragma once
// TapeBump: one tape across the table, bundling its prize slot, its slot volume, the entry
// slower that damps the can rolling onto it, and a bump object. Tapes are chained: each
// knows the next one (the last knows none). When the can rolls onto a tape, the next
// tape's bump appears; when the can rests in this tape's volume and the slot holds a
// prize, the tape awards it: the slot flashes, the prize is marked won, claimRewardEvent
// and claimPrizeEvent are raised (the match controller listens to one of them) and the
// prize's tween animation plays. The controller calls ResetEntries after every reset of
// the can.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace cantoss {

class CanEntrySlower;
class Prize;
class PrizeSlot;
class SlotVolume;

class TapeBump : public Component {
 public:
  // The scene object holding the tape's bump collider; hidden until the can rolls onto
  // the tape before this one.
  Ref<GameObject> ColliderBump;
  Ref<CanEntrySlower> entrySlower;
  // The next tape down the table; empty for the last one.
  Ref<TapeBump> nextTapeBump;
  Ref<cantoss::SlotVolume> SlotVolume;
  Ref<cantoss::PrizeSlot> PrizeSlot;
  // Raised with the won prize's value, then claimPrizeEvent with the prize.
  Event<int32_t> claimRewardEvent;
  Event<cantoss::Prize*> claimPrizeEvent;

  // Re-arms the entry slower and hides this tape's bump.
  void ResetEntries();
  bool isLastLink() const { return _isLastLink; }

  struct Registration;

 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnEntry();
  void OnShouldDeliver();
  void OnNextVolumeEnterCan();

  bool _isLastLink = false;
};

}  // namespace cantoss
