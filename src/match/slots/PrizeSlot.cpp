/*
 * Runs a slot from trigger entry to win flash. An entry that passes the gates either fills the
 * slot through ProvidePrize or, when another prize holds it, is listed as turned away; the list is
 * worked off when SetSelectionActive reports the finger's release. The populated flag decides
 * between the two, and ClearReward reopens the slot.
 */
#include "match/slots/PrizeSlot.h"

#include <utility>

#include "match/prizes/Prize.h"
#include "match/prizes/PrizeManager.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/physics3d/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/touch/FingerSelectable.h"
#include "platform/tween/Tween.h"

namespace cantoss {

// Inside the class the name Prize means this method, so the type has to be written cantoss::Prize.
cantoss::Prize* PrizeSlot::Prize() const { return _prize.get(); }

void PrizeSlot::OnTriggerEnter(physics3d::Collider& other) {
  if (!_shouldRegisterEntry || !_isGameManagerSelectionActive || !other.CompareTag(targetTag)) return;
  cantoss::Prize* prize = other.GetComponent<cantoss::Prize>();
  if (prize == nullptr) return;
  // The slot's own prize entering again is not listed, or letting go would treat it as turned
  // away.
  if (_prizePopulated && prize != _prize.get()) _turnedAway.push_back(Ref<cantoss::Prize>(prize));
  if (populatePrizeOnEntry) {
    ProvidePrize(prize);
    if (render::Renderer* pointer = pointerRenderer.get()) pointer->SetEnabled(false);
  }
  onRewardEnterArea.Invoke();
}

void PrizeSlot::OnTriggerExit(physics3d::Collider& other) {
  const cantoss::Prize* prize = other.GetComponent<cantoss::Prize>();
  // Removes every entry for the leaving prize, since repeated entries can list it twice, and drops
  // references to destroyed prizes on the way.
  std::erase_if(_turnedAway, [prize](const Ref<cantoss::Prize>& p) { return !p || p.get() == prize; });
}

// A prize still held by another finger stays listed until it is let go of too.
void PrizeSlot::ReturnTurnedAway() {
  if (_turnedAway.empty()) return;
  PrizeManager* manager = PrizeManager::Instance();
  std::vector<Ref<cantoss::Prize>> held;
  // The member is emptied before the walk, so a trigger exit raised while a prize is put back
  // cannot alter the list being looped over.
  for (const Ref<cantoss::Prize>& ref : std::exchange(_turnedAway, {})) {
    cantoss::Prize* prize = ref.get();
    // A listed prize may have been placed in a slot since; it must stay there.
    if (prize == nullptr || prize->IsCollected()) continue;
    const touch::FingerSelectable* selectable = prize->selectableByFinger.get();
    if (selectable != nullptr && selectable->isSelected()) {
      held.push_back(ref);
    } else if (manager != nullptr) {
      manager->PutBack(*prize);
    }
  }
  _turnedAway = std::move(held);
}

void PrizeSlot::ProvidePrize(cantoss::Prize* prize) {
  if (_prizePopulated || prize == nullptr) return;
  Transform& t = prize->transform();
  t.SetParent(&transform(), true);
  // Flag, reference and collected mark are all set before the event, so its listeners already see
  // a filled slot.
  prize->SetIsCollected(true);
  _prize = Ref<cantoss::Prize>(prize);
  _prizePopulated = true;
  onRewardPopulated.Invoke(prize->Value());
  prize->OnEnterToPrizeSlot();

  // The punch takes half the glide: with the default 0.45 seconds it ends after 0.225, while turn
  // and move run the full time.
  tween::PunchScale(t, Vector3::one(), prizeMoveDuration * 0.5f, 1, 0);
  tween::RotateTo(t, prize->localRoationWhileSelectedOnTable, prizeMoveDuration).SetEase(tween::Ease::InExpo);
  tween::LocalMoveTo(t, transform().up() * prize->LocalYOffsetForPlacement, prizeMoveDuration);
}

void PrizeSlot::ProvideKey(Transform* key) {
  if (_keyPopulated || key == nullptr) return;
  _key = Ref<Transform>(key);
  key->SetPosition(transform().position() + keyOffset);
  _keyPopulated = true;
}

void PrizeSlot::DisplayCollectedColor() {
  render::Renderer* pointer = pointerRenderer.get();
  if (pointer == nullptr) return;
  // Must come before material() below, so that the copy being faded is made from the collected
  // material.
  pointer->SetSharedMaterial(collectedColorMaterial.get());
  pointer->SetEnabled(true);
  // The pointer's own copy fades: the collected material is shared by every slot.
  render::Material& own = *pointer->material();
  Transform& marker = pointer->transform();
  tween::Sequence flash = tween::NewSequence();
  // Fade and growth run together for 0.85 seconds; a marker at scale (1, 1, 1) grows to (2, 2, 2).
  flash.Append(tween::FadeTo(
          own, [](render::Material& m) { return m.color; }, [](render::Material& m, Color c) { m.SetColor(c); }, 0.0f, 0.85f))
      .Join(tween::ScaleTo(marker, marker.localScale() + Vector3::one(), 0.85f))
      .SetTarget(pointer)
      .OnComplete([p = Ref<render::Renderer>(pointer)] {
        if (render::Renderer* r = p.get()) r->SetEnabled(false);
      });
}

// The prize itself is untouched: it remains the slot's child and marked as collected.
void PrizeSlot::ClearReward() {
  _prize.reset();
  _prizePopulated = false;
}

void PrizeSlot::SetSelectionActive(bool active) {
  // Cleared before the return, so entries raised while prizes are moved are ignored.
  _isGameManagerSelectionActive = active;
  if (!active) ReturnTurnedAway();
}

// Nested in the class so that it can register the private _shouldRegisterEntry.
struct PrizeSlot::Registration {
  static void Describe(TypeBuilder<PrizeSlot>& t) {
    t.Base<Component>();
    t.Field("targetTag", &PrizeSlot::targetTag);
    t.Field("populatePrizeOnEntry", &PrizeSlot::populatePrizeOnEntry);
    t.Field("prizeMoveDuration", &PrizeSlot::prizeMoveDuration);
    t.Field("pointerRenderer", &PrizeSlot::pointerRenderer);
    t.Field("collectedColorMaterial", &PrizeSlot::collectedColorMaterial);
    t.Field("onRewardEnterArea", &PrizeSlot::onRewardEnterArea);
    t.Field("onRewardPopulated", &PrizeSlot::onRewardPopulated);
    t.Field("keyOffset", &PrizeSlot::keyOffset);
    t.Field("ShouldRegisterEntry", &PrizeSlot::_shouldRegisterEntry);
    t.Method("ProvideKey", &PrizeSlot::ProvideKey);
    t.Method("ClearReward", &PrizeSlot::ClearReward);
    t.Method("DisplayCollectedColor", &PrizeSlot::DisplayCollectedColor);
    t.Method("SetSelectionActive", &PrizeSlot::SetSelectionActive);
    t.Method("SetShouldRegisterEntry", &PrizeSlot::SetShouldRegisterEntry);
  }
};

CANTOSS_TYPE(PrizeSlot) { PrizeSlot::Registration::Describe(t); }

}  // namespace cantoss
