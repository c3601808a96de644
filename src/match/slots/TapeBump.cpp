#include "match/slots/TapeBump.h"

#include "match/can/CanEntrySlower.h"
#include "match/prizes/Prize.h"
#include "match/slots/PrizeSlot.h"
#include "match/slots/SlotVolume.h"
#include "platform/engine/Registration.h"

namespace cantoss {

void TapeBump::Awake() {
  if (CanEntrySlower* slower = entrySlower.get()) slower->onEntry.AddListener(this, &TapeBump::OnEntry);
  if (cantoss::SlotVolume* volume = SlotVolume.get()) volume->onShouldDeliver.AddListener(this, &TapeBump::OnShouldDeliver);
  TapeBump* next = nextTapeBump.get();
  _isLastLink = next == nullptr;
  if (next != nullptr) {
    if (cantoss::SlotVolume* nextVolume = next->SlotVolume.get()) {
      nextVolume->onEnterCan.AddListener(this, &TapeBump::OnNextVolumeEnterCan);
    }
  }
}

void TapeBump::OnDestroy() {
  if (CanEntrySlower* slower = entrySlower.get()) slower->onEntry.RemoveListener(this, &TapeBump::OnEntry);
}

void TapeBump::OnEntry() {
  if (_isLastLink) return;
  if (TapeBump* next = nextTapeBump.get()) {
    if (GameObject* bump = next->ColliderBump.get()) bump->SetActive(true);
  }
}

void TapeBump::OnShouldDeliver() {
  cantoss::PrizeSlot* slot = PrizeSlot.get();
  if (slot == nullptr || !slot->PrizePopulated()) return;
  cantoss::Prize* prize = slot->Prize();
  if (prize == nullptr) return;
  slot->DisplayCollectedColor();
  prize->SetRewardGiven(true);
  claimRewardEvent.Invoke(prize->Value());
  claimPrizeEvent.Invoke(prize);
  prize->OnStartRewardTween();
}

// The can came into the next tape's volume. The volume raises onEnterCan before it counts
// the can as inside, so on a first entry this finds nothing to remove; on a repeated entry
// without an exit it stops that volume listening, and it no longer pays out.
void TapeBump::OnNextVolumeEnterCan() {
  TapeBump* next = nextTapeBump.get();
  if (next == nullptr) return;
  if (cantoss::SlotVolume* volume = next->SlotVolume.get()) volume->RemovePreviousCanStopListener();
}

void TapeBump::ResetEntries() {
  if (CanEntrySlower* slower = entrySlower.get()) slower->SetEnabled(true);
  if (GameObject* bump = ColliderBump.get()) bump->SetActive(false);
}

struct TapeBump::Registration {
  static void Describe(TypeBuilder<TapeBump>& t) {
    t.Base<Component>();
    t.Field("ColliderBump", &TapeBump::ColliderBump);
    t.Field("entrySlower", &TapeBump::entrySlower);
    t.Field("nextTapeBump", &TapeBump::nextTapeBump);
    t.Field("SlotVolume", &TapeBump::SlotVolume);
    t.Field("PrizeSlot", &TapeBump::PrizeSlot);
    t.Field("claimRewardEvent", &TapeBump::claimRewardEvent);
    t.Field("claimPrizeEvent", &TapeBump::claimPrizeEvent);
    t.Method("ResetEntries", &TapeBump::ResetEntries);
  }
};

CANTOSS_TYPE(TapeBump) { TapeBump::Registration::Describe(t); }

}  // namespace cantoss
